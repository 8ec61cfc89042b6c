/*
 * Drives a car through a character controller. An update refreshes the ground state, then
 * ProcessUpdate turns the requested movement, gravity and added forces into one motion, makes the
 * move and works Velocity out from the distance really covered. Hits reported during the move
 * supply the ground normal and the platform underfoot, which the following steps and the next pass
 * read, so the order of the steps matters. Physics steps measure the platform's velocity, which is
 * handed to the car or taken from it when it leaves the ground or lands.
 */
#include "vehicles/TopDownController3DCar.h"

#include <algorithm>

#include "platform/framework/AIBrain.h"
#include "platform/framework/DamageOnTouch.h"
#include "platform/framework/MovingPlatform3D.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/ShapeCollider.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Seq.h"

namespace miasto {

namespace {
// The bound is on the squared length, so a vector shorter than 0.00001 counts as zero.
bool isZero(Vec3 v) { return v.sqrLength() < 1e-10f; }
Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }
// Bounds come only from shape colliders and character controllers; another kind of collider, or
// null, gives none.
std::optional<Bounds> boundsOf(Collider* c) {
    if (auto* s = dynamic_cast<ShapeCollider*>(c)) return s->bounds();
    if (auto* m = dynamic_cast<CharacterController*>(c)) return m->bounds();
    return std::nullopt;
}
float boundsHeight(Collider* c) {
    const std::optional<Bounds> b = boundsOf(c);
    return b ? b->size().y : 0;
}
}  // namespace

CharacterController& TopDownController3DCar::mover() const { return *_characterController; }
PhysicsSystem* TopDownController3DCar::physics() const { return PhysicsSystem::of(scene()); }

Vec3 TopDownController3DCar::ColliderCenter() const { return transform().position() + mover().center; }
Vec3 TopDownController3DCar::ColliderBottom() const {
    return ColliderCenter() - transform().up() * (mover().bounds().size().y * 0.5f);
}
Vec3 TopDownController3DCar::ColliderTop() const {
    return ColliderCenter() + transform().up() * (mover().bounds().size().y * 0.5f);
}

void TopDownController3DCar::awake() {
    _AIBrain = getComponent<AIBrain>();
    TopDownController::awake();
    _characterController = getComponent<CharacterController>();
    _rigidBody = getComponent<Rigidbody>();
    _collider = autobody->getComponent<Collider>();
    // ResizeCollider and ResetColliderSize work from these two values, so they must be taken
    // before the first resize.
    _originalColliderHeight = mover().height;
    _originalColliderCenter = mover().center;
}

void TopDownController3DCar::update() {
    CheckIfGrounded();
    HandleFriction();
    DetermineDirection();
    if (UpdateMode == UpdateModes::EveryFrame) ProcessUpdate();
    // Copied after the move, so in EveryFrame mode AddInput works with the value from the previous
    // update.
    coliduje = _DamageOnTouch->colidering;
}

void TopDownController3DCar::fixedUpdate() {
    GetMovingPlatformVelocity();
    if (UpdateMode == UpdateModes::EveryPhysicsStep) ProcessUpdate();
}

void TopDownController3DCar::lateUpdate() {
    ComputeSpeed();
    ApplyImpact();
    if (Rigidbody* rb = _rigidBody.get()) VelocityLastFrame = rb->velocity();
}

void TopDownController3DCar::ApplyImpact() {
    const float dt = time().deltaTime;
    if (_impact.length() > 0.2f) mover().move(_impact * dt);
    // With ImpactFalloff 5 and a 0.02 s frame, an impact of 10 becomes 9, then 8.1. It only
    // approaches zero, which is why a length of 0.2 or less no longer moves the car.
    _impact = Vec3::lerp(_impact, Vec3{}, ImpactFalloff * dt);
}

void TopDownController3DCar::ProcessUpdate() {
    // A paused frame has no length to move in or to measure a velocity over.
    if (!FreeMovement || time().delta() <= 0) return;
    _newVelocity = Velocity;
    // Taken before the platform or the controller moves the car, since ComputeNewVelocity measures
    // the whole pass from here.
    _positionLastFrame = transform().position();
    AddInput();
    AddGravity();
    MoveWithPlatform();
    ComputeVelocityDelta();
    MoveCharacterController();
    DetectNewMovingPlatform();
    ComputeNewVelocity();
    StickToTheGround();
}

void TopDownController3DCar::AddInput() {
    if (Grounded && TooSteep()) {
        // Sliding: down the slope, steered a little by the input.
        _idealVelocity = flat(_groundNormal).normalized();
        _idealDirection = Vec3::project(InputMoveDirection, _idealVelocity);
        // The input is split in two: the part along the slope alters the sliding pace through
        // SlidingSpeedControl, and the rest steers across it through SlidingDirectionControl.
        _idealVelocity = (_idealVelocity + _idealDirection * SlidingSpeedControl +
                          (InputMoveDirection - _idealDirection) * SlidingDirectionControl) *
            SlidingSpeed;
    } else {
        _idealVelocity = CurrentMovement;
        AIBrain* brain = _AIBrain.get();
        // Only a car without an active brain is stopped here. A request leading away from the
        // obstacle passes, so the player can back off from it.
        if (coliduje > 0 && (!brain || !brain->enabled()) && intoTouchedObstacle(_idealVelocity))
            _idealVelocity = Vec3{};
    }
    // _frameVelocity holds the velocity of the platform the car left, set in StickToTheGround, and
    // is zeroed at the next ground contact. It therefore carries the car along while airborne.
    if (VelocityTransferMethod == VelocityTransferOnJump::FloorVelocity) {
        _idealVelocity += _frameVelocity;
        _idealVelocity.y = 0;
    }
    if (Grounded) {
        // Along the ground: the request turned into the plane of the ground normal.
        const Vec3 along = Vec3::cross(Vec3::cross(Vec3::up(), _idealVelocity), _groundNormal);
        // The cross products can shorten the vector, so the request's length is put back. With a
        // ground normal of (0.6, 0.8, 0), a request of (5, 0, 0) becomes (4, -3, 0), downhill at
        // the same speed.
        _idealVelocity = along.normalized() * _idealVelocity.length();
        // Only a downward part is kept: the opposite request turns into (-4, 3, 0) and is used as
        // (-4, 0, 0).
        _newVelocity = {_idealVelocity.x, std::min(_idealVelocity.y, 0.0f), _idealVelocity.z};
    } else {
        _newVelocity = _idealVelocity;
    }
}

bool TopDownController3DCar::intoTouchedObstacle(Vec3 request) const {
    const DamageOnTouch* body = _DamageOnTouch.get();
    Collider* obstacle = body ? body->touchedObstacle() : nullptr;
    const std::optional<Bounds> box = obstacle ? boundsOf(obstacle) : std::nullopt;
    // With no obstacle or no usable box the direction can't be judged, so the request counts as
    // leading into it.
    if (!box || box->size() == Vec3{}) return true;
    const Vec3 from = ColliderCenter();
    // The nearest point is taken at the car's own height, so only the horizontal direction counts.
    // For a car at the origin and a box spanning x 2 to 4 and z -1 to 1, towards is (2, 0, 0): a
    // request along +x is refused, while one along -x or straight along z is allowed.
    const Vec3 nearest{std::clamp(from.x, box->min.x, box->max.x), from.y, std::clamp(from.z, box->min.z, box->max.z)};
    Vec3 towards = flat(nearest - from);
    // Standing over it: its middle is the way in.
    if (isZero(towards)) towards = flat(box->center() - from);
    return isZero(towards) || Vec3::dot(flat(request), towards) > 0;
}

void TopDownController3DCar::AddGravity() {
    const float dt = time().delta();
    if (GravityActive) {
        // On the ground gravity doesn't build up, because AddInput sets the vertical part anew
        // each pass. In the air it adds to the last Velocity.y: with Gravity 40 and a 0.02 s step,
        // -10 becomes -10.8, limited by MaximumFallSpeed.
        if (Grounded)
            _newVelocity.y = std::min(0.0f, _newVelocity.y) - Gravity * dt;
        else
            _newVelocity.y = std::max(Velocity.y - Gravity * dt, -MaximumFallSpeed);
    }
    // Added as a plain change of velocity, not scaled by the step, and cleared so that it counts
    // in one pass only.
    _newVelocity += AddedForce;
    AddedForce = Vec3{};
}

void TopDownController3DCar::MoveWithPlatform() {
    if (!ShouldMoveWithPlatformThisFrame()) return;
    Transform& platform = _movingPlatformCurrentHitCollider->transform();
    // The remembered point is placed where the platform has it now, less where it was at the end
    // of the last pass, which leaves just the platform's motion.
    const Vec3 displacement =
        platform.transformPoint(_movingPlatformCurrentHitColliderLocal) - _movingPlatformCurrentGlobalPoint;
    if (!isZero(displacement)) mover().move(displacement);
    // Multiplied out, this is the platform's present rotation times the inverse of its rotation at
    // the last pass, in other words its own turn since then. Only the yaw is handed on to the car.
    const Quat difference =
        platform.rotation() * _movingPlatformLocalRotation * _movingPlatformGlobalRotation.inverse();
    // Read back in [0, 360); a hair either side of zero is no turn at all.
    const float yaw = mathf::deltaAngle(0, difference.eulerAngles().y);
    if (std::abs(yaw) > 1e-4f) transform().rotate(Vec3::up(), yaw, Space::World);
}

void TopDownController3DCar::ComputeVelocityDelta() {
    _motion = _newVelocity * time().delta();
    _horizontalVelocityDelta = flat(_motion);
    // The press downwards is at least as long as the horizontal travel, which keeps contact on
    // descents up to 45 degrees. At 20 units per second and a 0.02 s step the travel is 0.4, which
    // replaces a stepOffset of 0.3.
    _stickyOffset = std::max(mover().stepOffset, _horizontalVelocityDelta.length());
    if (Grounded) _motion -= Vec3::up() * _stickyOffset;
}

void TopDownController3DCar::MoveCharacterController() {
    // Both are cleared right before the move because onControllerColliderHit fills them while it
    // runs, comparing each contact with the best normal so far. Without a contact they stay empty.
    _movingPlatformHitCollider = nullptr;
    _groundNormal = Vec3{};
    CharacterController& m = mover();
    if (m.isActiveAndEnabled()) _collisionFlags = m.move(_motion);
    _lastHitPoint = _hitPoint;
    _lastGroundNormal = _groundNormal;
}

void TopDownController3DCar::DetectNewMovingPlatform() {
    GameObject* ground = _movingPlatformHitCollider.get();
    // A pass without a ground hit keeps the last platform. Whatever ground object was hit counts
    // as a platform, whether it moves or not.
    if (!ground || ground == _movingPlatformCurrentHitCollider.get()) return;
    _movingPlatformCurrentHitCollider = ground;
    _lastMovingPlatformMatrix = ground->transform().localToWorldMatrix();
    // Makes GetMovingPlatformVelocity skip one measurement, as it has no matrix of this platform
    // from an earlier physics step.
    _newMovingPlatform = true;
}

void TopDownController3DCar::ComputeNewVelocity() {
    const float dt = time().delta();
    _lastHorizontalVelocity = flat(_newVelocity);
    // The guard in ProcessUpdate keeps dt above zero.
    Velocity = (transform().position() - _positionLastFrame) / dt;
    _newHorizontalVelocity = flat(Velocity);
    if (isZero(_lastHorizontalVelocity)) {
        Velocity.x = 0;
        Velocity.z = 0;
    } else {
        // The achieved horizontal velocity never exceeds the request nor points backwards.
        const float share = mathf::clamp01(Vec3::dot(_newHorizontalVelocity, _lastHorizontalVelocity) /
                                           _lastHorizontalVelocity.sqrLength());
        // A request of (10, 0, 0) that achieved (6, 0, 3) has a share of 60 / 100 = 0.6 and yields
        // (6, 0, 0), so the sideways slip is dropped.
        Velocity = _lastHorizontalVelocity * share + Vec3::up() * Velocity.y;
    }
    // The press towards the ground can make the measured fall faster than the requested one. It is
    // cut back so the excess doesn't feed the next airborne gravity step.
    if (Velocity.y < 0 && _newVelocity.y - 0.001f > Velocity.y) Velocity.y = _newVelocity.y;
}

void TopDownController3DCar::StickToTheGround() {
    if (Grounded && !IsGroundedTest()) {
        Grounded = false;
        if (VelocityTransferMethod == VelocityTransferOnJump::InitialVelocity ||
            VelocityTransferMethod == VelocityTransferOnJump::FloorVelocity) {
            // Leaving the ground hands the platform's velocity to the car. The copy in
            // _frameVelocity is what AddInput goes on adding in FloorVelocity mode.
            _frameVelocity = _movingPlatformVelocity;
            Velocity += _movingPlatformVelocity;
        }
        // Undo the press towards the ground that found nothing.
        transform().translate(Vec3::up() * _stickyOffset, Space::World);
    } else if (!Grounded && IsGroundedTest()) {
        Grounded = true;
        startCoroutine(SubstractNewPlatformVelocity());
    }
    if (ShouldMoveWithPlatformThisFrame()) {
        // The point that rides the platform is the car itself, so the next pass carries the car
        // by exactly the platform's motion under it.
        Transform& platform = _movingPlatformCurrentHitCollider->transform();
        _movingPlatformCurrentGlobalPoint = transform().position();
        _movingPlatformCurrentHitColliderLocal = platform.inverseTransformPoint(_movingPlatformCurrentGlobalPoint);
        _movingPlatformGlobalRotation = transform().rotation();
        _movingPlatformLocalRotation = platform.rotation().inverse() * _movingPlatformGlobalRotation;
    }
}

void TopDownController3DCar::GetMovingPlatformVelocity() {
    GameObject* platform = _movingPlatformCurrentHitCollider.get();
    if (!platform) {
        _movingPlatformVelocity = Vec3{};
        return;
    }
    const Mat4 now = platform->transform().localToWorldMatrix();
    // Both matrices are applied to the same local point, so a turning platform gives the velocity
    // of the spot under the car rather than of its centre.
    if (!_newMovingPlatform) {
        _movingPlatformVelocity = (now.multiplyPoint3x4(_movingPlatformCurrentHitColliderLocal) -
                                   _lastMovingPlatformMatrix.multiplyPoint3x4(_movingPlatformCurrentHitColliderLocal)) /
            time().delta();
    }
    _lastMovingPlatformMatrix = now;
    _newMovingPlatform = false;
}

Seq TopDownController3DCar::SubstractNewPlatformVelocity() {
    if (VelocityTransferMethod != VelocityTransferOnJump::InitialVelocity &&
        VelocityTransferMethod != VelocityTransferOnJump::FloorVelocity)
        co_return;
    // For a new platform the first physics step only stores the matrix and the second measures a
    // velocity, hence the two waits. The platform is remembered so that a change during them can
    // be noticed.
    if (_newMovingPlatform) {
        Ref<GameObject> platform = _movingPlatformCurrentHitCollider;
        co_await NextFixedStep{};
        co_await NextFixedStep{};
        if (Grounded && platform.get() == _movingPlatformCurrentHitCollider.get()) co_await NextFrame{};
    }
    // From here Velocity is relative to the platform, which carries the car by itself through
    // MoveWithPlatform.
    Velocity -= _movingPlatformVelocity;
}

bool TopDownController3DCar::ShouldMoveWithPlatformThisFrame() const {
    // In Relative mode the car follows the last platform even while airborne.
    return (Grounded || VelocityTransferMethod == VelocityTransferOnJump::Relative) &&
        _movingPlatformCurrentHitCollider.get() != nullptr;
}

void TopDownController3DCar::onControllerColliderHit(const ControllerColliderHit& hit) {
    // Of the contacts met while moving down, the one with the most upright normal becomes the
    // ground.
    if (hit.normal.y > 0 && hit.normal.y > _groundNormal.y && hit.moveDirection.y < 0) {
        // A contact at the same point as last time keeps the normal found then.
        const bool samePoint = (hit.point - _lastHitPoint).sqrLength() <= 0.001f;
        // The 0.001 above is a squared distance, so points within about 0.03 units count as the
        // same.
        _groundNormal = (!samePoint || isZero(_lastGroundNormal)) ? hit.normal : _lastGroundNormal;
        _movingPlatformHitCollider = hit.collider ? &hit.collider->gameObject() : hit.gameObject;
        _hitPoint = hit.point;
        _frameVelocity = Vec3{};
    }
    HandlePush(hit, hit.point);
}

void TopDownController3DCar::HandlePush(const ControllerColliderHit& hit, Vec3 hitPosition) {
    _pushedRigidbody = hit.rigidbody;
    Rigidbody* rb = _pushedRigidbody.get();
    if (!rb || rb->isKinematic) return;
    // The vertical part is removed, so a car resting on a body doesn't press it down through this
    // force.
    _pushDirection = flat(hit.moveDirection);
    rb->addForceAtPosition(_pushDirection * PushPower, hitPosition, ForceMode::Force);
}

void TopDownController3DCar::onTriggerEnter(Collider& other) {
    MovingPlatform3D* platform = other.gameObject().getComponent<MovingPlatform3D>();
    if (!platform) return;
    const Vec3 own = transform().position();
    const Vec3 its = other.gameObject().transform().position();
    // Pushes only a car whose origin is below the platform's, in the direction away from it.
    if (own.y < its.y) Impact((own - its).normalized(), platform->PushForce);
}

void TopDownController3DCar::Impact(Vec3 direction, float force) { TopDownController::Impact(direction, force); }

void TopDownController3DCar::AddForce(Vec3 movement) { AddedForce += movement; }

void TopDownController3DCar::SetMovement(Vec3 movement) {
    CurrentMovement = movement;
    Vec3 d;
    if (movement != Vec3{}) {
        const float len = movement.length();
        // Squaring softens small inputs and caps large ones: a length of 0.5 gives a direction of
        // length 0.25, and 3 gives 1. CurrentMovement keeps the unscaled value, and that is what
        // drives the car off steep slopes.
        const float scale = std::min(1.0f, len);
        d = movement.normalized() * (scale * scale);
    }
    InputMoveDirection = transform().rotation() * d;
}

void TopDownController3DCar::MovePosition(Vec3 newPosition) {
    const Vec3 position = transform().position();
    _movePositionDirection = newPosition - position;
    _movePositionDistance = _movePositionDirection.length();
    const CharacterController& m = mover();
    const Vec3 centre = position + m.center;
    const Vec3 up = Vec3::up();
    // These are the centres of the capsule's end spheres, drawn in by the skin. With height 2,
    // radius 0.5 and skinWidth 0.08 they lie 0.42 below and above the centre.
    _capsulePoint1 = centre - up * (m.height * 0.5f) + up * m.skinWidth + up * m.radius;
    _capsulePoint2 = centre + up * (m.height * 0.5f) - up * m.skinWidth - up * m.radius;
    PhysicsSystem* ps = physics();
    _movePositionHit = ps
        ? ps->capsuleCast(_capsulePoint1, _capsulePoint2, m.radius, _movePositionDirection.normalized(),
                          _movePositionDistance, ObstaclesLayerMask, true, &gameObject())
        : std::nullopt;
    // All or nothing: an obstacle on the way leaves the car where it was. Without a physics system
    // there is no hit and the move is made.
    if (!_movePositionHit) transform().setPosition(newPosition);
}

void TopDownController3DCar::ResizeCollider(float newHeight) {
    CharacterController& m = mover();
    m.height = newHeight;
    // Lowers the centre by half the height lost, which keeps the bottom in place relative to the
    // car: from height 2 and centre 1, a new height of 1 gives centre 0.5, with the bottom still
    // at 0.
    const float centreY = _originalColliderCenter.y - (_originalColliderHeight - newHeight) * 0.5f;
    m.center = {0, centreY, 0};
    transform().translate(Vec3::up() * (centreY * 0.5f), Space::World);
}

void TopDownController3DCar::ResetColliderSize() {
    mover().height = _originalColliderHeight;
    mover().center = _originalColliderCenter;
}

bool TopDownController3DCar::CanGoBackToOriginalSize() {
    if (boundsHeight(_collider.get()) == _originalColliderHeight) return true;
    _originalSizeRaycastOrigin = ColliderTop() + transform().up() * 0.0001f;
    PhysicsSystem* ps = physics();
    if (!ps) return true;
    const Vec3 up = transform().up();
    const float length = _originalColliderHeight * transform().localScale().y * CrouchedRaycastLengthMultiplier;
    return !ps->world2D()
                .raycast({_originalSizeRaycastOrigin.x, _originalSizeRaycastOrigin.y}, {up.x, up.y}, length,
                         GroundLayerMask.bits)
                .has_value();
}

void TopDownController3DCar::CollisionsOn() { _collider->setEnabled(true); }
void TopDownController3DCar::CollisionsOff() { _collider->setEnabled(false); }
void TopDownController3DCar::SetKinematic(bool state) { _rigidBody->isKinematic = state; }

// Describes the last controller move; the flags keep their value while the controller is disabled.
bool TopDownController3DCar::CollidingAbove() const { return (_collisionFlags & CollidedAbove) != 0; }

// With a slopeLimit of 45 degrees the bound is about 0.707: a 30 degree slope (y 0.866) holds the
// car, a 60 degree one (y 0.5) doesn't. The zero normal left by a move without ground contact also
// counts as too steep for limits below 90.
bool TopDownController3DCar::TooSteep() const { return _groundNormal.y <= std::cos(mover().slopeLimit * 0.017453292f); }

}  // namespace miasto
