// Scene-file names of the drawing enumerations, found by the reflection next to the enums.
#pragma once

#include <array>

#include "platform/render/RenderList.h"

namespace miasto {

inline auto enumNames(ShapeKind) { return std::array{"Box", "Sphere", "Capsule", "Cylinder", "Plane", "Quad", "Mesh"}; }

inline auto enumNames(LightType) { return std::array{"Directional", "Point", "Spot"}; }

}  // namespace miasto
