// Where the shadow map looks: an orthographic box along the light that just covers the ground
// the camera sees (no further than a distance), so its texels are spent where the player looks.
// In the light's view a caster and its shadow line up, so covering the seen ground covers every
// shadow on it. The box moves in whole texels and grows in steps, so shadow edges do not crawl as
// the camera follows the player.
#pragma once

#include <array>

#include "platform/render/RenderList.h"

namespace miasto {

inline constexpr float kShadowMapPadding = 9.0f / 8.0f;

// Light view-projection: world to [-1, 1] clip space of the shadow map. keptSide, when above 0, is
// the side the last box had (see shadowSide): it is kept while it covers the seen ground and is
// not much larger than needed, so a camera that turns does not resize the box back and forth.
Mat4 fitShadow(const RenderCamera& camera, float aspect, Vec3 lightDirection, float maxDistance, int mapSize,
               float keptSide = 0);

// The side of a fitted box in world units.
float shadowSide(const Mat4& lightViewProjection);

// The ground (y = 0) under the view's four corners, each no further than maxDistance from the
// camera; a corner looking above the horizon reaches out maxDistance along its ray.
std::array<Vec3, 4> groundFootprint(const RenderCamera& camera, float aspect, float maxDistance);

}  // namespace miasto
