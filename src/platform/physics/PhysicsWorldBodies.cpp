// Rigid bodies: creation, pose, velocity, mass properties and forces.
#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/internal/WorldImpl.h"

#include <algorithm>

namespace miasto {

using namespace detail;

// Builds the record, stores it, and only then finishes the set-up that needs its slot. The
// handle's index is the slot plus one: slot 4 gives index 5, with 4 and 5 going into the tag as
// slot and owner.
BodyId PhysicsWorld::createBody(const BodyDesc& desc) {
    Impl& w = *m_impl;
    BodyRec rec;
    rec.type = desc.type;
    rec.mass = desc.mass;
    rec.drag = desc.drag;
    rec.angularDrag = desc.angularDrag;
    rec.useGravity = desc.useGravity;
    rec.constraints = desc.constraints;
    rec.automaticCenterOfMass = desc.automaticCenterOfMass;
    rec.centerOfMass = desc.automaticCenterOfMass ? Vec3{} : desc.centerOfMass;
    rec.canSleep = desc.canSleep;
    rec.userData = desc.userData;
    // Mass and inertia here are the same for every body; the described mass waits in the record.
    // There is no motion state, so poses are read from and written to the body's world transform
    // directly.
    rec.body = std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(1, nullptr, &w.emptyShape, btVector3(1, 1, 1)));
    rec.tag = std::make_unique<ObjectTag>();
    rec.tag->kind = ObjectTag::Kind::Body;

    const BodyId id = w.bodies.add(std::move(rec));
    // rec has been moved from, so the rest works on the stored record.
    BodyRec& b = w.bodies.at(id.index - 1);
    b.tag->slot = id.index - 1;
    b.tag->owner = id.index;
    b.body->setUserPointer(b.tag.get());
    // Bullet places a body by its centre of mass, while the description gives the object's origin.
    // An unrotated body at (10, 0, 0) with its centre at (0, 1, 0) therefore gets the transform
    // (10, 1, 0).
    b.body->setWorldTransform(toBt(desc.position, desc.rotation) *
                              btTransform(btQuaternion::getIdentity(), toBt(b.centerOfMass)));
    w.rebuildBody(id.index - 1);
    if (b.type == BodyType::Dynamic) {
        b.body->setLinearVelocity(toBt(desc.velocity));
        b.body->setAngularVelocity(toBt(desc.angularVelocity));
    }
    return id;
}

void PhysicsWorld::destroyBody(BodyId id) {
    Impl& w = *m_impl;
    w.deferOrRun([&w, id] {
        BodyRec* b = w.body(id);
        if (!b) return;
        // The origin and the collider list are taken out first, because the record is gone after
        // the removal below.
        const btTransform origin = w.bodyOrigin(*b);
        if (b->body->isInWorld()) w.world->removeRigidBody(b->body.get());
        const std::vector<uint32_t> colliders = std::move(b->colliders);
        w.bodies.remove(id);
        // Its colliders stay where they are, fixed in the world.
        for (uint32_t cs : colliders) {
            ColliderRec& c = w.colliders.at(cs);
            // Turns the pose relative to the body into a world pose: with an unrotated body at (5,
            // 0, 0), a collider at (1, 0, 0) ends up at (6, 0, 0). The body handle is cleared
            // along with it, since the pose's meaning depends on whether there is a body.
            const btTransform frame = origin * toBt(c.position, c.rotation);
            c.position = fromBt(frame.getOrigin());
            c.rotation = fromBt(frame.getRotation());
            c.body = {};
            w.refreshCollider(cs);
        }
        w.movers.forEach([&](uint32_t, std::unique_ptr<CharacterMover>& m) {
            // The id is stale by now but still compares equal to the handle the mover kept, as
            // only index and generation are compared.
            if (m->body() == id) w.refreshCollider(m->collider().index - 1);
        });
        w.triggerBodiesDirty = true;
    });
}

bool PhysicsWorld::isValid(BodyId id) const { return m_impl->body(id) != nullptr; }

BodyType PhysicsWorld::bodyType(BodyId id) const {
    const BodyRec* b = m_impl->body(id);
    return b ? b->type : BodyType::Static;
}

void PhysicsWorld::setBodyType(BodyId id, BodyType type) {
    BodyRec* b = m_impl->body(id);
    if (!b || b->type == type) return;
    // Read before the rebuild, so that a body that becomes dynamic gets its motion back
    // afterwards.
    const Vec3 v = velocity(id), av = angularVelocity(id);
    // Set before the loop, so the triggers are added again under the new type.
    b->type = type;
    // Its triggers and the pairs they are in change kind with it.
    for (uint32_t cs : b->colliders) {
        ColliderRec& c = m_impl->colliders.at(cs);
        if (c.isTrigger && c.inWorld) {
            m_impl->removeOwnObject(c);
            m_impl->addOwnObject(c);
        }
    }
    m_impl->rebuildBody(id.index - 1);
    if (type == BodyType::Dynamic) {
        b->body->setLinearVelocity(toBt(v));
        b->body->setAngularVelocity(toBt(av));
    } else {
        b->body->setLinearVelocity(btVector3(0, 0, 0));
        b->body->setAngularVelocity(btVector3(0, 0, 0));
    }
}

Vec3 PhysicsWorld::bodyPosition(BodyId id) const {
    const BodyRec* b = m_impl->body(id);
    // bodyOrigin() takes the centre of mass offset back out, giving the object's origin rather
    // than Bullet's own position.
    return b ? fromBt(m_impl->bodyOrigin(*b).getOrigin()) : Vec3{};
}

Quat PhysicsWorld::bodyRotation(BodyId id) const {
    const BodyRec* b = m_impl->body(id);
    // The centre of mass offset is a pure translation, so Bullet's rotation is also the object's.
    return b ? fromBt(b->body->getWorldTransform().getRotation()) : Quat{};
}

void PhysicsWorld::setBodyPose(BodyId id, Vec3 position, const Quat& rotation) {
    if (BodyRec* b = m_impl->body(id)) m_impl->setBodyOrigin(*b, toBt(position, rotation), true);
}

// For a body that is not kinematic this makes the same call as setBodyPose(), a teleport.
void PhysicsWorld::moveBody(BodyId id, Vec3 position, const Quat& rotation) {
    // Bullet gives a kinematic body the velocity from its last pose to this one over the step.
    if (BodyRec* b = m_impl->body(id))
        m_impl->setBodyOrigin(*b, toBt(position, rotation), b->type != BodyType::Kinematic);
}

Vec3 PhysicsWorld::velocity(BodyId id) const {
    const BodyRec* b = m_impl->body(id);
    return b ? fromBt(b->body->getLinearVelocity()) : Vec3{};
}

void PhysicsWorld::setVelocity(BodyId id, Vec3 v) {
    BodyRec* b = m_impl->body(id);
    if (!b || b->type != BodyType::Dynamic) return;
    b->body->setLinearVelocity(toBt(v));
    // A sleeping body is not integrated, so without waking it the new velocity would have no
    // effect.
    b->body->activate(true);
}

Vec3 PhysicsWorld::angularVelocity(BodyId id) const {
    const BodyRec* b = m_impl->body(id);
    return b ? fromBt(b->body->getAngularVelocity()) : Vec3{};
}

void PhysicsWorld::setAngularVelocity(BodyId id, Vec3 av) {
    BodyRec* b = m_impl->body(id);
    if (!b || b->type != BodyType::Dynamic) return;
    b->body->setAngularVelocity(toBt(av));
    b->body->activate(true);
}

Vec3 PhysicsWorld::pointVelocity(BodyId id, Vec3 worldPoint) const {
    const BodyRec* b = m_impl->body(id);
    if (!b) return {};
    // Bullet wants the point relative to the centre of mass in world axes and returns v + ω × r.
    // Turning at (0, 2, 0), a point at r = (3, 0, 0) adds (0, 0, -6).
    return fromBt(b->body->getVelocityInLocalPoint(toBt(worldPoint) - b->body->getCenterOfMassPosition()));
}

float PhysicsWorld::mass(BodyId id) const {
    const BodyRec* b = m_impl->body(id);
    return b ? b->mass : 0;
}

void PhysicsWorld::setMass(BodyId id, float mass) {
    BodyRec* b = m_impl->body(id);
    if (!b) return;
    // Bullet takes zero mass to mean an immovable body, so zero and negative values are raised to
    // a tiny positive mass.
    b->mass = std::max(mass, 1e-7f);
    m_impl->applyBodyType(*b);
}

float PhysicsWorld::drag(BodyId id) const {
    const BodyRec* b = m_impl->body(id);
    return b ? b->drag : 0;
}

void PhysicsWorld::setDrag(BodyId id, float drag) {
    if (BodyRec* b = m_impl->body(id)) {
        b->drag = drag;
        // The record keeps drag as given, for drag() to return; the damping Bullet uses is worked
        // out from it and the step length.
        m_impl->applyDamping(*b);
    }
}

float PhysicsWorld::angularDrag(BodyId id) const {
    const BodyRec* b = m_impl->body(id);
    return b ? b->angularDrag : 0;
}

void PhysicsWorld::setAngularDrag(BodyId id, float drag) {
    if (BodyRec* b = m_impl->body(id)) {
        b->angularDrag = drag;
        m_impl->applyDamping(*b);
    }
}

bool PhysicsWorld::useGravity(BodyId id) const {
    const BodyRec* b = m_impl->body(id);
    return b && b->useGravity;
}

void PhysicsWorld::setUseGravity(BodyId id, bool on) {
    BodyRec* b = m_impl->body(id);
    if (!b) return;
    b->useGravity = on;
    btRigidBody& r = *b->body;
    // The flag stops Bullet from handing the world's gravity to this body when it is added or the
    // world's gravity changes. The body's own gravity is set as well, because the flag alone
    // leaves the present value in force.
    r.setFlags(on ? r.getFlags() & ~BT_DISABLE_WORLD_GRAVITY : r.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    r.setGravity(on && b->type == BodyType::Dynamic ? m_impl->world->getGravity() : btVector3(0, 0, 0));
    r.activate(true);
}

uint32_t PhysicsWorld::constraints(BodyId id) const {
    const BodyRec* b = m_impl->body(id);
    return b ? b->constraints : 0;
}

void PhysicsWorld::setConstraints(BodyId id, uint32_t flags) {
    BodyRec* b = m_impl->body(id);
    if (!b) return;
    // Bits that are not freeze flags are dropped: 0xFF is stored as 0x7E.
    b->constraints = flags & FreezeAll;
    m_impl->applyBodyType(*b);
    // A frozen axis stops at once rather than coasting on.
    btRigidBody& r = *b->body;
    // The factors are 0 on frozen axes and multiply by component: with Y frozen, (3, 2, 1) becomes
    // (3, 0, 1).
    r.setLinearVelocity(r.getLinearVelocity() * r.getLinearFactor());
    r.setAngularVelocity(r.getAngularVelocity() * r.getAngularFactor());
}

Vec3 PhysicsWorld::centerOfMass(BodyId id) const {
    const BodyRec* b = m_impl->body(id);
    return b ? b->centerOfMass : Vec3{};
}

void PhysicsWorld::setCenterOfMass(BodyId id, Vec3 local) {
    BodyRec* b = m_impl->body(id);
    if (!b) return;
    const Vec3 v = velocity(id), av = angularVelocity(id);
    b->automaticCenterOfMass = false;
    // The origin must be read with the old centre and written back with the new one, which keeps
    // the object in place. For an unrotated object at the world's origin, moving the centre from
    // zero to (0, 1, 0) moves Bullet's transform to (0, 1, 0), and bodyPosition() still gives
    // zero.
    const btTransform origin = m_impl->bodyOrigin(*b);
    b->centerOfMass = local;
    m_impl->setBodyOrigin(*b, origin, true);
    m_impl->rebuildBody(id.index - 1);
    b->body->setLinearVelocity(toBt(v));
    b->body->setAngularVelocity(toBt(av));
}

// Only turns the automatic centre back on and leaves finding it to rebuildBody(); the velocities
// are put back after that, as in setCenterOfMass().
void PhysicsWorld::resetCenterOfMass(BodyId id) {
    BodyRec* b = m_impl->body(id);
    if (!b) return;
    const Vec3 v = velocity(id), av = angularVelocity(id);
    b->automaticCenterOfMass = true;
    m_impl->rebuildBody(id.index - 1);
    b->body->setLinearVelocity(toBt(v));
    b->body->setAngularVelocity(toBt(av));
}

Vec3 PhysicsWorld::worldCenterOfMass(BodyId id) const {
    const BodyRec* b = m_impl->body(id);
    return b ? fromBt(b->body->getCenterOfMassPosition()) : Vec3{};
}

namespace {
btVector3 worldInertiaTimes(const btRigidBody& r, const btVector3& v) {
    // Bullet stores the inverse of the world inertia, so inverting it again gives the inertia
    // itself.
    return r.getInvInertiaTensorWorld().inverse() * v;
}
}  // namespace

void PhysicsWorld::addForce(BodyId id, Vec3 force, ForceMode mode) {
    BodyRec* b = m_impl->body(id);
    if (!b || b->type != BodyType::Dynamic) return;
    btRigidBody& r = *b->body;
    const btVector3 f = toBt(force);
    // Forces add up until the next step, while impulses change the velocity at once. The modes
    // that ignore mass multiply by it first, which cancels Bullet's division. For an argument of
    // 10, mass 2 and h = 0.02, the velocity changes by 0.1, 0.2, 5 and 10 in the order of the
    // cases.
    switch (mode) {
        case ForceMode::Force: r.applyCentralForce(f); break;
        case ForceMode::Acceleration: r.applyCentralForce(f * b->mass); break;
        case ForceMode::Impulse: r.applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: r.applyCentralImpulse(f * b->mass); break;
    }
    r.activate(true);
}

void PhysicsWorld::addForceAtPosition(BodyId id, Vec3 force, Vec3 worldPoint, ForceMode mode) {
    BodyRec* b = m_impl->body(id);
    if (!b || b->type != BodyType::Dynamic) return;
    btRigidBody& r = *b->body;
    const btVector3 f = toBt(force);
    // The lever arm from the centre of mass, in world axes: a force (0, 0, 4) at (1, 0, 0) from
    // the centre gives the torque (0, -4, 0), and a force at the centre gives none.
    const btVector3 rel = toBt(worldPoint) - r.getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force: r.applyForce(f, rel); break;
        // Only the mass is cancelled here; how fast the body turns still depends on its inertia.
        case ForceMode::Acceleration: r.applyForce(f * b->mass, rel); break;
        case ForceMode::Impulse: r.applyImpulse(f, rel); break;
        case ForceMode::VelocityChange: r.applyImpulse(f * b->mass, rel); break;
    }
    r.activate(true);
}

void PhysicsWorld::addTorque(BodyId id, Vec3 torque, ForceMode mode) {
    BodyRec* b = m_impl->body(id);
    if (!b || b->type != BodyType::Dynamic) return;
    btRigidBody& r = *b->body;
    const btVector3 t = toBt(torque);
    switch (mode) {
        case ForceMode::Force: r.applyTorque(t); break;
        // Multiplying by the inertia cancels Bullet's inverse: with inertia 4 about the axis, an
        // acceleration of 3 becomes a torque of 12, which turns the body at 3 again.
        case ForceMode::Acceleration: r.applyTorque(worldInertiaTimes(r, t)); break;
        case ForceMode::Impulse: r.applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange: r.applyTorqueImpulse(worldInertiaTimes(r, t)); break;
    }
    r.activate(true);
}

bool PhysicsWorld::isSleeping(BodyId id) const {
    const BodyRec* b = m_impl->body(id);
    // A body that is merely ready to sleep, but not yet put to sleep by Bullet, still counts as
    // awake.
    return b && b->type == BodyType::Dynamic && b->body->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::sleep(BodyId id) {
    BodyRec* b = m_impl->body(id);
    if (!b || b->type != BodyType::Dynamic || !b->canSleep) return;
    // Cleared so that the body does not carry on with its old motion when it is woken.
    b->body->setLinearVelocity(btVector3(0, 0, 0));
    b->body->setAngularVelocity(btVector3(0, 0, 0));
    b->body->setActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::wakeUp(BodyId id) {
    if (BodyRec* b = m_impl->body(id)) b->body->activate(true);
}

uint64_t PhysicsWorld::bodyUserData(BodyId id) const {
    const BodyRec* b = m_impl->body(id);
    return b ? b->userData : 0;
}

}  // namespace miasto
