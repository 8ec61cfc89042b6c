/*
 * Moves a character through its CharacterController in fixed steps. Each step first carries the
 * character along with its ground, then builds a velocity from the requested movement, gravity and
 * added force, moves, and works out from the hits whether and on what it stands. That ground and
 * the point stood on are kept for the next step's ride. Per frame, update refreshes the landing
 * flag and direction, and lateUpdate measures speed and applies the fading knock-back.
 */
#include "platform/framework/TopDownController3D.h"

#include <algorithm>

#include "platform/physics/CharacterController.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"

namespace miasto {

namespace {
Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }
}  // namespace

// The three collider points read the mover directly, so they need the CharacterController that
// awake looks up.
Vec3 TopDownController3D::ColliderCenter() const { return transform().position() + mover().center; }
Vec3 TopDownController3D::ColliderBottom() const { return ColliderCenter() - Vec3::up() * (mover().height * 0.5f); }
Vec3 TopDownController3D::ColliderTop() const { return ColliderCenter() + Vec3::up() * (mover().height * 0.5f); }

void TopDownController3D::awake() {
    TopDownController::awake();
    m_mover = getComponent<CharacterController>();
    _positionLastFrame = transform().position();
}

void TopDownController3D::onEnable() {
    // Coming back (out of a car, say) starts from rest where the object now stands.
    _positionLastFrame = transform().position();
    Velocity = Vec3{};
    m_ground = nullptr;
}

void TopDownController3D::update() {
    CheckIfGrounded();
    HandleFriction();
    DetermineDirection();
}

void TopDownController3D::fixedUpdate() {
    if (FreeMovement) step(time().delta());
}

void TopDownController3D::lateUpdate() {
    ComputeSpeed();
    const float dt = time().deltaTime;
    if (_impact.length() > 0.2f && m_mover) mover().move(_impact * dt);
    // Fades by a share of what is left: at a falloff of 5 and a frame of 0.02 s a tenth goes, so
    // 10 becomes 9. Impacts of 0.2 or less no longer move the character but still fade.
    _impact = Vec3::lerp(_impact, Vec3{}, ImpactFalloff * dt);
}

void TopDownController3D::rideGround() {
    GameObject* ground = m_ground.get();
    if (!ground || !Grounded) return;
    // The ground's own motion at the point stood on; a teleport since then is not undone.
    const Vec3 carried = ground->transform().transformPoint(m_groundLocalPoint) - m_groundWorldPoint;
    // A platform that slid 0.1 along x since the last step gives (0.1, 0, 0). A turning one
    // carries the point along its arc without turning the character.
    if (carried.sqrLength() > 1e-10f) mover().move(carried);
}

void TopDownController3D::step(float dt) {
    if (!m_mover || !mover().isActiveAndEnabled() || dt <= 0) return;
    rideGround();
    // Taken after the ride, so Velocity below leaves out the ground's own motion.
    _positionLastFrame = transform().position();

    Vec3 v = flat(CurrentMovement);
    if (GravityActive)
        v.y = Grounded ? -Gravity * dt : std::max(Velocity.y - Gravity * dt, -MaximumFallSpeed);
    else
        v.y = CurrentMovement.y;
    // Added after the fall limit and then cleared, so it acts in one step. In the air its vertical
    // part lives on through the measured Velocity.y; the horizontal part does not, as v is rebuilt
    // from CurrentMovement.
    v += AddedForce;
    AddedForce = Vec3{};

    Vec3 motion = v * dt;
    // Pressed onto the ground by a step's height, so walking down slopes and steps keeps contact.
    const float press = Grounded ? std::max(mover().stepOffset, flat(motion).length()) : 0.0f;
    // With a step height of 0.3 and 0.12 of flat travel the press is 0.3; faster travel presses by
    // its own length, enough for slopes of up to 45 degrees.
    motion.y -= press;

    // Cleared before the move because onControllerColliderHit fills both while it runs.
    m_groundNormal = Vec3{};
    m_groundHit = nullptr;
    const uint32_t flags = mover().move(motion);
    const bool grounded = (flags & CollidedBelow) != 0 || m_groundNormal.y > 0.01f;
    // Walking off an edge gives the press back, before Velocity is measured, so it does not count
    // as falling.
    if (Grounded && !grounded) transform().translate(Vec3::up() * press, Space::World);
    Grounded = grounded;

    Velocity = (transform().position() - _positionLastFrame) / dt;
    // Keeps the push into the ground from becoming the starting speed of a later fall.
    if (grounded && Velocity.y < 0) Velocity.y = 0;

    m_ground = grounded ? m_groundHit : Ref<GameObject>();
    m_groundWorldPoint = transform().position();
    if (GameObject* ground = m_ground.get())
        m_groundLocalPoint = ground->transform().inverseTransformPoint(m_groundWorldPoint);
}

void TopDownController3D::onControllerColliderHit(const ControllerColliderHit& hit) {
    // Of several contacts the most upright wins: a floor with normal y 1 beats a slope with 0.7.
    // Contacts met while not moving down do not count as ground.
    if (hit.normal.y > m_groundNormal.y && hit.normal.y > 0.01f && hit.moveDirection.y < 0) {
        m_groundNormal = hit.normal;
        m_groundHit = hit.gameObject;
    }
    Rigidbody* rb = hit.rigidbody;
    if (!rb || rb->isKinematic) return;
    rb->addForceAtPosition(flat(hit.moveDirection) * PushPower, hit.point, ForceMode::Force);
}

void TopDownController3D::MovePosition(Vec3 newPosition) {
    const Vec3 position = transform().position();
    const Vec3 delta = newPosition - position;
    const CharacterController& m = mover();
    const Vec3 centre = position + m.center;
    // Distance from the centre to each end sphere of the capsule: height 2, radius 0.5 and skin
    // 0.08 give 0.42. A short, wide capsule gives 0, a plain sphere.
    const float reach = std::max(0.0f, m.height * 0.5f - m.radius - m.skinWidth);
    PhysicsSystem* ps = PhysicsSystem::of(scene());
    const bool blocked = ps &&
        ps->capsuleCast(centre - Vec3::up() * reach, centre + Vec3::up() * reach, m.radius, delta.normalized(),
                        delta.length(), ObstaclesLayerMask, true, &gameObject());
    // All or nothing: a blocked move leaves the character where it was. Without a physics system
    // nothing blocks.
    if (!blocked) transform().setPosition(newPosition);
}

void TopDownController3D::CollisionsOn() { mover().setEnabled(true); }
void TopDownController3D::CollisionsOff() { mover().setEnabled(false); }

void TopDownController3D::ResizeCollider(float newHeight) {
    CharacterController* cc = m_mover.get();
    if (!cc) return;
    // Only the first resize stores the size, so resizing twice still leads back to the original.
    if (m_originalHeight < 0) {
        m_originalHeight = cc->height;
        m_originalCenter = cc->center;
    }
    // Height 2 around centre y 1 has its feet at 0; a new height of 1.2 then puts the centre at
    // 0.6.
    const float bottom = m_originalCenter.y - m_originalHeight / 2;
    cc->height = newHeight;
    cc->center = {m_originalCenter.x, bottom + newHeight / 2, m_originalCenter.z};
}

void TopDownController3D::ResetColliderSize() {
    CharacterController* cc = m_mover.get();
    if (!cc || m_originalHeight < 0) return;
    cc->height = m_originalHeight;
    cc->center = m_originalCenter;
    // Marks the capsule as not resized, so the next resize stores its size afresh.
    m_originalHeight = -1;
}

bool TopDownController3D::CanGoBackToOriginalSize() {
    CharacterController* cc = m_mover.get();
    if (!cc || m_originalHeight < 0 || m_originalHeight <= cc->height) return true;
    PhysicsSystem* ps = PhysicsSystem::of(scene());
    if (!ps) return true;
    // Slightly slimmer than the capsule, so walls right beside it do not count as a ceiling.
    const float r = cc->radius * 0.95f;
    const Vec3 top = transform().position() + cc->center + Vec3::up() * (cc->height / 2 - cc->radius);
    // Sweeps only the missing height: from 1.2 back to 2 is 0.8, times the multiplier.
    const float length = (m_originalHeight - cc->height) * CrouchedRaycastLengthMultiplier;
    return !ps->sphereCast(top, r, Vec3::up(), length, LayerMask::all(), false, &gameObject());
}

}  // namespace miasto
