#include "vehicles/ColliderCar.h"
