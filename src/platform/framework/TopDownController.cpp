/*
 * Keeps the measured and requested motion that derived controllers build on. Speed is measured in
 * lateUpdate, while DetermineDirection and CheckIfGrounded are left for a derived class to call.
 */
#include "platform/framework/TopDownController.h"

#include "platform/scene/Scene.h"

namespace miasto {

void TopDownController::awake() { CurrentDirection = transform().forward(); }

void TopDownController::lateUpdate() { ComputeSpeed(); }

void TopDownController::ComputeSpeed() {
    const float dt = time().deltaTime;
    if (dt <= 0) return;
    const Vec3 p = transform().position();
    const Vec3 v = (p - _positionLastFrame) / dt;
    Speed = {mathf::roundDecimalsToEven(v.x, 2), mathf::roundDecimalsToEven(v.y, 2),
             mathf::roundDecimalsToEven(v.z, 2)};
    _positionLastFrame = p;
}

void TopDownController::DetermineDirection() {
    // Standing still keeps the last direction, so the character does not lose its facing.
    if (CurrentMovement.length() > 0) CurrentDirection = CurrentMovement.normalized();
}

void TopDownController::CheckIfGrounded() {
    // Compared before the old value is overwritten; true for one check after landing.
    JustGotGrounded = Grounded && !_groundedLastFrame;
    _groundedLastFrame = Grounded;
}

void TopDownController::Impact(Vec3 direction, float force) {
    Vec3 d = direction.normalized();
    // A downward hit is mirrored upwards: (0, -1, 0) with force 5 adds (0, 5, 0).
    if (d.y < 0) d.y = -d.y;
    _impact += d.normalized() * force;
}

void TopDownController::Reset() {
    _impact = Vec3{};
    Speed = Velocity = VelocityLastFrame = CurrentMovement = AddedForce = Vec3{};
    Grounded = JustGotGrounded = _groundedLastFrame = false;
}

}  // namespace miasto
