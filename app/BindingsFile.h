#pragma once
// The bindings file is read and written by the game's input layer.
#include "platform/input/BindingsFile.h"
