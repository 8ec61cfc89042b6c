// The straight-line steering both driving actions share: s = +1 towards the target, -1 away.
#pragma once

#include <cmath>

#include "platform/core/Math.h"
#include "platform/framework/CharacterMovement.h"

namespace miasto::ai {

inline void steerStraight(CharacterMovement* m, Vec3 own, Vec3 target, float s, float minimumDistance,
                          Vec3& directionToTarget, Vec2& movementVector) {
    const Vec3 d = target - own;
    directionToTarget = d;
    movementVector = {s * d.x, s * d.z};
    if (!m) return;
    m->SetMovement(movementVector);
    if (std::fabs(own.x - target.x) < minimumDistance) m->SetHorizontalMovement(0);
    if (std::fabs(own.z - target.z) < minimumDistance) m->SetVerticalMovement(0);
}

}  // namespace miasto::ai
