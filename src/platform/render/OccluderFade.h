// Shapes between the camera and the player fade to translucent, so the player (or the car it
// drives) is never hidden behind a building or a tree. Plain geometry, no GL.
#pragma once

#include "platform/core/Math.h"

namespace miasto {

struct OccluderFade {
    float alpha = 0.3f;   // what an occluder's opacity drops to
    float radius = 0.7f;  // the sight line's thickness around the player's middle, world units
};

// Whether a shape filling the unit cube under `world` (its bounding box in world axes) crosses the
// segment from `from` to `to`, thickened by radius.
bool shapeCrossesSegment(const Mat4& world, Vec3 from, Vec3 to, float radius);

}  // namespace miasto
