/*
 * Passes velocity, force, pose and sleep calls on to the body that the physics world holds for
 * this component. These calls go through system(), which has the body made if there is none yet
 * and gives null when there is still none. Reads then fall back to zero, false or the object's
 * transform, and writes are dropped. awake hands the component to the scene's physics system, and
 * enabling or disabling it syncs it at once.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/Scene.h"

namespace miasto {

void Rigidbody::awake() {
    if (PhysicsSystem* s = PhysicsSystem::of(scene())) s->add(*this);
}

void Rigidbody::onEnable() {
    if (m_system) m_system->sync(*this);
}

void Rigidbody::onDisable() {
    if (m_system) m_system->sync(*this);
}

// Calls before the first step still reach a body: it is made on demand.
PhysicsSystem* Rigidbody::system() const {
    if (!m_system) return nullptr;
    // Even a getter may have to make the body, hence the const_cast. m_body is tested again
    // afterwards because the sync may leave it empty.
    if (!m_body) m_system->sync(const_cast<Rigidbody&>(*this));
    return m_body ? m_system : nullptr;
}

Vec3 Rigidbody::velocity() const {
    PhysicsSystem* s = system();
    return s ? s->world().velocity(m_body) : Vec3{};
}

void Rigidbody::setVelocity(Vec3 v) {
    if (PhysicsSystem* s = system()) s->world().setVelocity(m_body, v);
}

Vec3 Rigidbody::angularVelocity() const {
    PhysicsSystem* s = system();
    return s ? s->world().angularVelocity(m_body) : Vec3{};
}

void Rigidbody::setAngularVelocity(Vec3 w) {
    if (PhysicsSystem* s = system()) s->world().setAngularVelocity(m_body, w);
}

Vec3 Rigidbody::position() const {
    PhysicsSystem* s = system();
    return s ? s->world().bodyPosition(m_body) : gameObject().transform().position();
}

Quat Rigidbody::rotation() const {
    PhysicsSystem* s = system();
    return s ? s->world().bodyRotation(m_body) : gameObject().transform().rotation();
}

Vec3 Rigidbody::pointVelocity(Vec3 worldPoint) const {
    PhysicsSystem* s = system();
    return s ? s->world().pointVelocity(m_body, worldPoint) : Vec3{};
}

Vec3 Rigidbody::centerOfMass() const {
    PhysicsSystem* s = system();
    return s ? s->world().centerOfMass(m_body) : Vec3{};
}

void Rigidbody::setCenterOfMass(Vec3 local) {
    if (PhysicsSystem* s = system()) s->world().setCenterOfMass(m_body, local);
}

void Rigidbody::resetCenterOfMass() {
    if (PhysicsSystem* s = system()) s->world().resetCenterOfMass(m_body);
}

Vec3 Rigidbody::worldCenterOfMass() const {
    PhysicsSystem* s = system();
    return s ? s->world().worldCenterOfMass(m_body) : gameObject().transform().position();
}

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
    if (PhysicsSystem* s = system()) s->world().addForce(m_body, force, mode);
}

// Turns the vector from the body's frame into the world's. Without a body the rotation comes from
// the transform, and addForce then does nothing.
void Rigidbody::addRelativeForce(Vec3 localForce, ForceMode mode) { addForce(rotation() * localForce, mode); }

void Rigidbody::addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
    if (PhysicsSystem* s = system()) s->world().addForceAtPosition(m_body, force, worldPoint, mode);
}

void Rigidbody::addTorque(Vec3 torque, ForceMode mode) {
    if (PhysicsSystem* s = system()) s->world().addTorque(m_body, torque, mode);
}

void Rigidbody::addRelativeTorque(Vec3 localTorque, ForceMode mode) { addTorque(rotation() * localTorque, mode); }

void Rigidbody::addExplosionForce(float force, Vec3 center, float radius, float upwardsModifier, ForceMode mode) {
    PhysicsSystem* s = system();
    if (!s) return;
    const Vec3 target = worldCenterOfMass();
    // Only the direction uses the lowered point. With the target 4 to the side of center and a
    // modifier of 3, the push points along (0.8, 0.6), partly upwards, while the fall-off still
    // uses the distance 4.
    const Vec3 from = center - Vec3::up() * upwardsModifier;
    const float distance = Vec3::distance(center, target);
    if (radius > 0 && distance > radius) return;
    // Linear: at distance 4 of radius 10 the factor is 0.6, so a force of 100 pushes with 60. The
    // return above keeps it from going below 0.
    const float falloff = radius > 0 ? 1 - distance / radius : 1;
    const Vec3 dir = (target - from).normalized();
    addForce(dir * (force * falloff), mode);
}

void Rigidbody::movePosition(Vec3 position) {
    PhysicsSystem* s = system();
    if (!s) return;
    // moveBody takes a whole pose, so the half that should not change is read back from the world.
    // moveRotation does the same with the position.
    s->world().moveBody(m_body, position, s->world().bodyRotation(m_body));
    m_moved = true;
}

void Rigidbody::moveRotation(Quat rotation) {
    PhysicsSystem* s = system();
    if (!s) return;
    s->world().moveBody(m_body, s->world().bodyPosition(m_body), rotation);
    m_moved = true;
}

bool Rigidbody::isSleeping() const {
    PhysicsSystem* s = system();
    return s && s->world().isSleeping(m_body);
}

void Rigidbody::sleep() {
    if (PhysicsSystem* s = system()) s->world().sleep(m_body);
}

void Rigidbody::wakeUp() {
    if (PhysicsSystem* s = system()) s->world().wakeUp(m_body);
}

}  // namespace miasto
