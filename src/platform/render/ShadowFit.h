// Where the shadow map looks: an orthographic box along the light, centred on the part of the
// ground the camera looks at, and moved only in whole texels so shadow edges do not crawl as
// the camera follows the player.
#pragma once

#include "platform/render/RenderList.h"

namespace miasto {

// Light view-projection: world to [-1, 1] clip space of the shadow map.
Mat4 fitShadow(const RenderCamera& camera, Vec3 lightDirection, float distance, int mapSize);

// The point the shadow map is centred on: where the view's centre meets the ground (y = 0),
// no further than distance; half that distance ahead when the camera looks level or up.
Vec3 shadowFocus(const RenderCamera& camera, float distance);

}  // namespace miasto
