// Marks an object as part of a car; nothing else.
#pragma once

#include "platform/scene/Component.h"

namespace miasto {

class ColliderCar : public Component {};

}  // namespace miasto
