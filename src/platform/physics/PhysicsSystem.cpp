/*
 * Keeps a physics world in step with a scene's components. Components are only listed when added;
 * on each physics step their fields and transforms are compared with copies from the last sync,
 * and the changes go to the world. Bodies are synced first, then colliders and movers, since these
 * two look up body ids; after the world's step, poses go back to the transforms and contact events
 * go out to the components. Version stamps tell a transform written elsewhere from one written
 * here. World objects carry component pointers as user data, which is how events and query hits
 * find their way back.
 */
#include "platform/physics/PhysicsSystem.h"

#include <array>

#include "platform/core/Log.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/ShapeCollider.h"
#include "platform/physics/WheelCollider.h"
#include "platform/scene/Scene.h"

#include <algorithm>

namespace miasto {

namespace {

// Every write to a transform bumps its version; the sum along the chain up to `stop` changes
// whenever the pose relative to `stop` may have.
uint64_t chainStamp(const GameObject* o, const GameObject* stop = nullptr) {
    // The 1 added per object makes the length of the chain count too: versions 3 and 5 give 4 + 6
    // = 10, and a new parent at version 0 still raises the sum.
    uint64_t s = 0;
    for (; o && o != stop; o = o->parent()) s += o->transform().version() + 1;
    return s;
}

// The pointer must go in as a Collider*, which userDataOf ensures by its parameter type, because
// it comes back out as one; the address of a derived class could differ.
Collider* colliderFrom(uint64_t userData) { return reinterpret_cast<Collider*>(uintptr_t(userData)); }
uint64_t userDataOf(Collider* c) { return uint64_t(reinterpret_cast<uintptr_t>(c)); }

// The nearest Rigidbody going up, the object itself included, decides alone: when it is switched
// off the answer is null, even if a live body sits further up.
Rigidbody* liveBodyAbove(const GameObject& o) {
    for (const GameObject* g = &o; g; g = g->parent())
        if (Rigidbody* rb = g->getComponent<Rigidbody>()) return rb->isActiveAndEnabled() ? rb : nullptr;
    return nullptr;
}

}  // namespace

GameObject* RaycastInfo::gameObject() const { return collider ? &collider->gameObject() : nullptr; }

PhysicsSystem::PhysicsSystem(Scene& scene)
    : m_scene(scene),
      m_world(PhysicsSettings{scene.physics().gravity, scene.physics().fixedDeltaTime}) {
    m_world.setLayerMatrix(LayerMatrix::fromRows(scene.physics().collisionMatrix));
}

PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem* PhysicsSystem::of(Scene& scene) { return scene.system<PhysicsSystem>(); }

template <class T> void PhysicsSystem::removeFrom(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

void PhysicsSystem::add(Rigidbody& rb) {
    rb.m_system = this;
    m_bodies.push_back(&rb);
}

void PhysicsSystem::add(ShapeCollider& c) {
    c.m_system = this;
    m_colliders.push_back(&c);
}

void PhysicsSystem::add(CharacterController& cc) {
    cc.m_system = this;
    m_movers.push_back(&cc);
}

void PhysicsSystem::add(WheelCollider& w) { m_wheels.push_back(&w); }

// A CharacterController gives null here, even when its object has a Rigidbody, and so does a null
// collider.
Rigidbody* PhysicsSystem::rigidbodyOf(Collider* c) {
    if (auto* s = dynamic_cast<ShapeCollider*>(c)) return s->m_rigidbody;
    return nullptr;
}

void PhysicsSystem::syncSettings() {
    const ScenePhysicsSettings& s = m_scene.physics();
    if (s.fixedDeltaTime != m_world.settings().fixedDeltaTime) m_world.setFixedDeltaTime(s.fixedDeltaTime);
    if (s.gravity != m_world.settings().gravity) m_world.setGravity(s.gravity);
    const LayerMatrix m = LayerMatrix::fromRows(s.collisionMatrix);
    if (!(m == m_world.layerMatrix())) m_world.setLayerMatrix(m);
}

// Brings one world body in line with its component; the m_ copies hold what the world was last
// told. A switched-off component loses its body altogether, and a later sync builds a new one from
// the current fields and pose, with no velocity handed over from the old one.
void PhysicsSystem::sync(Rigidbody& rb) {
    const bool live = rb.isActiveAndEnabled();
    if (!live) {
        if (rb.m_body) {
            m_world.destroyBody(rb.m_body);
            rb.m_body = {};
            m_bodiesChanged = true;
        }
        rb.m_live = false;
        return;
    }
    const Transform& t = rb.gameObject().transform();
    const BodyType type = rb.isKinematic ? BodyType::Kinematic : BodyType::Dynamic;
    if (!rb.m_body) {
        BodyDesc d;
        d.type = type;
        d.position = t.position();
        d.rotation = t.rotation();
        d.mass = rb.mass;
        d.drag = rb.drag;
        d.angularDrag = rb.angularDrag;
        d.useGravity = rb.useGravity;
        d.constraints = rb.constraints.bits;
        d.userData = uint64_t(reinterpret_cast<uintptr_t>(&rb));
        rb.m_body = m_world.createBody(d);
        rb.m_stamp = chainStamp(&rb.gameObject());
        rb.m_mass = rb.mass;
        rb.m_drag = rb.drag;
        rb.m_angularDrag = rb.angularDrag;
        rb.m_useGravity = rb.useGravity;
        rb.m_isKinematic = rb.isKinematic;
        rb.m_constraints = rb.constraints.bits;
        rb.m_live = true;
        m_bodiesChanged = true;
        return;
    }
    rb.m_live = true;
    if (rb.mass != rb.m_mass) m_world.setMass(rb.m_body, rb.m_mass = rb.mass);
    if (rb.drag != rb.m_drag) m_world.setDrag(rb.m_body, rb.m_drag = rb.drag);
    if (rb.angularDrag != rb.m_angularDrag) m_world.setAngularDrag(rb.m_body, rb.m_angularDrag = rb.angularDrag);
    if (rb.useGravity != rb.m_useGravity) m_world.setUseGravity(rb.m_body, rb.m_useGravity = rb.useGravity);
    if (rb.constraints.bits != rb.m_constraints)
        m_world.setConstraints(rb.m_body, rb.m_constraints = rb.constraints.bits);
    if (rb.isKinematic != rb.m_isKinematic) {
        m_world.setBodyType(rb.m_body, type);
        rb.m_isKinematic = rb.isKinematic;
    }
    // A differing stamp means that this object or one above it was written since the stamp was
    // last taken, so the body jumps to the transform's pose. A parent's move counts as well, since
    // the whole chain is summed.
    const uint64_t stamp = chainStamp(&rb.gameObject());
    if (stamp != rb.m_stamp) {
        m_world.setBodyPose(rb.m_body, t.position(), t.rotation());
        rb.m_stamp = stamp;
    }
}

// Without a body the pose is in world space; with one it is relative to the body's object. A body
// at (10, 0, 0) without rotation and a collider at (12, 0, 0) give the position (2, 0, 0). The
// centre is scaled here, while scaling the shape is left to shapeDesc.
ColliderDesc PhysicsSystem::colliderDesc(ShapeCollider& c, Rigidbody* rb) const {
    const Transform& t = c.gameObject().transform();
    const Vec3 scale = t.lossyScale();
    ColliderDesc d;
    d.shape = c.shapeDesc(scale);
    d.center = Vec3::scale(c.center, scale);
    d.isTrigger = c.isTrigger;
    d.layer = c.gameObject().layer();
    d.userData = userDataOf(&c);
    d.position = t.position();
    d.rotation = t.rotation();
    if (rb) {
        const Transform& bt = rb->gameObject().transform();
        const Quat inv = bt.rotation().inverse();
        d.body = rb->m_body;
        d.position = inv * (d.position - bt.position());
        d.rotation = inv * d.rotation;
    }
    return d;
}

// Brings one world collider in line with its component. A different body means destroying and
// creating it again; changes of shape, pose, trigger flag, layer or enabled state are applied to
// the existing one. Bodies must have been synced first, as the body's id is read here.
void PhysicsSystem::sync(ShapeCollider& c) {
    const bool live = c.isActiveAndEnabled();
    if (!live) {
        // Switching off only disables the world collider and keeps its id and copies, so switching
        // on again can go through the comparisons below.
        if (c.m_live && c.m_collider) m_world.setColliderEnabled(c.m_collider, false);
        c.m_live = false;
        return;
    }
    GameObject& o = c.gameObject();
    const bool fresh = !c.m_collider || !m_world.isValid(c.m_collider);
    // Measured up to the body last found, so a moving body does not make its colliders look
    // changed; only a move relative to it does. For a collider on the body's own object the stamp
    // is 0.
    uint64_t stamp = chainStamp(&o, c.m_rigidbody ? &c.m_rigidbody->gameObject() : nullptr);
    Rigidbody* rb = c.m_rigidbody;
    if (fresh || m_bodiesChanged || stamp != c.m_stamp) {
        rb = liveBodyAbove(o);
        stamp = chainStamp(&o, rb ? &rb->gameObject() : nullptr);
    }
    const BodyId body = rb ? rb->m_body : BodyId{};
    const bool wasLive = c.m_live;
    c.m_live = true;
    // Comparing ids also catches a Rigidbody that kept its place but got a new world body after
    // being switched off and on.
    if (fresh || body != c.m_bodyId) {
        if (!fresh) m_world.destroyCollider(c.m_collider);
        const ColliderDesc d = colliderDesc(c, rb);
        c.m_collider = m_world.createCollider(d);
        if (!c.m_collider) {
            logging::warning(c.describe() + ": a mesh collider cannot move with a body; it collides with nothing");
            c.m_live = false;
        }
        c.m_rigidbody = rb;
        c.m_bodyId = body;
        c.m_stamp = stamp;
        c.m_key = c.shapeKey();
        c.m_center = c.center;
        c.m_scale = o.transform().lossyScale();
        c.m_isTrigger = c.isTrigger;
        c.m_layer = o.layer();
        return;
    }
    const std::array<float, 6> key = c.shapeKey();
    if (stamp != c.m_stamp || key != c.m_key || c.center != c.m_center) {
        const ColliderDesc d = colliderDesc(c, rb);
        const Vec3 scale = o.transform().lossyScale();
        // A move alone leaves the shape as it is. The scale is compared apart from the key,
        // because shape and centre depend on it and shapeKey is not given it.
        if (key != c.m_key || c.center != c.m_center || scale != c.m_scale)
            m_world.setColliderShape(c.m_collider, d.shape, d.center);
        if (stamp != c.m_stamp) m_world.setColliderPose(c.m_collider, d.position, d.rotation);
        c.m_stamp = stamp;
        c.m_key = key;
        c.m_center = c.center;
        c.m_scale = scale;
    }
    if (c.isTrigger != c.m_isTrigger) m_world.setTrigger(c.m_collider, c.m_isTrigger = c.isTrigger);
    if (o.layer() != c.m_layer) m_world.setColliderLayer(c.m_collider, c.m_layer = o.layer());
    if (!wasLive) m_world.setColliderEnabled(c.m_collider, true);
}

MoverDesc PhysicsSystem::moverDesc(CharacterController& cc) const {
    const Transform& t = cc.gameObject().transform();
    MoverDesc d;
    d.position = t.position();
    d.rotation = t.rotation();
    d.height = cc.height;
    d.radius = cc.radius;
    d.direction = cc.direction;
    d.center = cc.center;
    d.skinWidth = cc.skinWidth;
    d.stepOffset = cc.stepOffset;
    d.slopeLimit = cc.slopeLimit;
    d.minMoveDistance = cc.minMoveDistance;
    d.layer = cc.gameObject().layer();
    d.userData = userDataOf(&cc);
    if (Rigidbody* rb = cc.gameObject().getComponent<Rigidbody>()) d.body = rb->m_body;
    return d;
}

void PhysicsSystem::sync(CharacterController& cc) {
    const bool live = cc.isActiveAndEnabled();
    CharacterMover* m = m_world.mover(cc.m_mover);
    // A mover keeps the body it was created with, so when the object's body id has changed the
    // mover is destroyed and, if the controller is live, made anew just below.
    if (m && m_bodiesChanged) {
        const Rigidbody* rb = cc.gameObject().getComponent<Rigidbody>();
        if ((rb ? rb->m_body : BodyId{}) != m->body()) {
            m_world.destroyMover(cc.m_mover);
            m = nullptr;
        }
    }
    if (!m) {
        if (!live) return;
        cc.m_mover = m_world.createMover(moverDesc(cc));
        followHeading(cc, *m_world.mover(cc.m_mover));
        cc.m_stamp = chainStamp(&cc.gameObject());
        cc.m_layer = cc.gameObject().layer();
        cc.m_live = true;
        return;
    }
    m->setEnabled(live);
    cc.m_live = live;
    if (!live) return;
    if (cc.height != m->height()) m->setHeight(cc.height);
    if (cc.radius != m->radius()) m->setRadius(cc.radius);
    if (cc.center != m->center()) m->setCenter(cc.center);
    m->setSkinWidth(cc.skinWidth);
    m->setStepOffset(cc.stepOffset);
    m->setSlopeLimit(cc.slopeLimit);
    m->setMinMoveDistance(cc.minMoveDistance);
    if (cc.gameObject().layer() != cc.m_layer) m->setLayer(cc.m_layer = cc.gameObject().layer());
    const uint64_t stamp = chainStamp(&cc.gameObject());
    if (stamp != cc.m_stamp) {
        const Transform& t = cc.gameObject().transform();
        m->setPose(t.position(), t.rotation());
        cc.m_stamp = stamp;
    }
    followHeading(cc, *m);
}

// Runs on every live sync, because turning the alignWith object does not show in the controller's
// own stamp. With direction 1 the heading is left alone; otherwise it comes from alignWith or,
// when none is set, from the controller's own object.
void PhysicsSystem::followHeading(CharacterController& cc, CharacterMover& m) {
    if (cc.direction == 1) return;
    const GameObject* heading = cc.alignWith ? cc.alignWith.get() : &cc.gameObject();
    m.setHeading(heading->transform().rotation());
}

// Moves the capsule at once, outside the physics step, then copies the result to the transform.
// Handlers run during the move and can remove the controller, so the mover is looked up again
// afterwards. A controller that is switched off stays put and returns CollidedNone, with m_flags
// and m_velocity left as they were.
uint32_t PhysicsSystem::move(CharacterController& cc, Vec3 motion) {
    // Brings in fields and transform written since the last step, so the move starts from the pose
    // the object has now.
    sync(cc);
    CharacterMover* m = m_world.mover(cc.m_mover);
    if (!m || !cc.m_live) return CollidedNone;
    GameObject& self = cc.gameObject();
    const Vec3 before = m->position();
    const uint32_t flags = m->move(motion, [&](const ControllerHit& h) {
        ControllerColliderHit hit;
        hit.controller = &cc;
        hit.collider = colliderFrom(h.userData);
        hit.rigidbody = rigidbodyOf(hit.collider);
        hit.gameObject = &hit.collider->gameObject();
        hit.point = h.point;
        hit.normal = h.normal;
        hit.moveDirection = h.moveDirection;
        hit.moveLength = h.moveLength;
        // Taken first, as a handler may add or remove components; on the stack for the usual few.
        const auto& components = self.components();
        std::array<Component*, 16> few;
        std::vector<Component*> many;
        Component** receivers = few.data();
        if (components.size() > few.size()) {
            many.resize(components.size());
            receivers = many.data();
        }
        const size_t count = components.size();
        for (size_t i = 0; i < count; ++i) receivers[i] = components[i].get();
        // The list was fixed before the first call, so a component added by a handler is not told
        // of this hit, and one destroyed by a handler is passed over.
        for (size_t i = 0; i < count; ++i) {
            Component* c = receivers[i];
            if (!c->destroyed())
                m_scene.guarded(*c, "onControllerColliderHit", [&] { c->onControllerColliderHit(hit); });
        }
    });
    if (CharacterMover* after = m_world.mover(cc.m_mover)) {
        if (!self.isDestroyed()) {
            self.transform().setPosition(after->position());
            // Marks the transform write as our own; otherwise the next sync would take it for a
            // move from outside and set the pose again.
            cc.m_stamp = chainStamp(&self);
        }
        const float dt = m_scene.time().delta();
        // The distance really covered, not the motion asked for: 0.1 covered in 0.02 s gives 5,
        // and a motion blocked entirely gives 0. A zero delta gives zero velocity instead of a
        // division by zero.
        cc.m_velocity = dt > 0 ? (after->position() - before) / dt : Vec3{};
    }
    cc.m_flags = flags;
    return flags;
}

void PhysicsSystem::physicsStep(float h) {
    (void)h;  // the scene's fixed step, read with the other settings
    syncSettings();
    // Bodies come first, because the other two syncs read their ids, and m_bodiesChanged is
    // cleared only once both have seen it.
    for (Rigidbody* rb : m_bodies) sync(*rb);
    for (ShapeCollider* c : m_colliders) sync(*c);
    for (CharacterController* cc : m_movers) sync(*cc);
    m_bodiesChanged = false;
    if (!m_wheels.empty()) m_world.stepWheels(m_wheels, m_world.settings().fixedDeltaTime);
    m_world.step();
    // Transforms are written before events go out, so handlers see the poses after the step.
    writeBack();
    deliver(m_world.takeEvents());
}

// Copies poses from the world to the transforms. Sleeping and kinematic bodies are written only
// when m_moved is set. Skipping them matters because each write bumps the transform's version,
// which changes the stamps of objects further down the chain.
void PhysicsSystem::writeBack() {
    for (Rigidbody* rb : m_bodies) {
        if (!rb->m_live || !rb->m_body) continue;
        const bool dynamic = !rb->m_isKinematic && !m_world.isSleeping(rb->m_body);
        if (!dynamic && !rb->m_moved) continue;
        rb->m_moved = false;
        rb->gameObject().transform().setPositionAndRotation(m_world.bodyPosition(rb->m_body),
                                                            m_world.bodyRotation(rb->m_body));
        rb->m_stamp = chainStamp(&rb->gameObject());
    }
}

namespace {

// A side of a pair is a mover's capsule (a CharacterController) or else a ShapeCollider: its body
// is known without a cast.
Rigidbody* bodyOfSide(Collider* c, bool mover) {
    // The static cast holds only for a side that is not a mover, so the flag must belong to the
    // same side as the collider.
    return mover ? nullptr : PhysicsSystem::rigidbodyOfShape(static_cast<ShapeCollider*>(c));
}

// The objects told about one side of a pair: the collider's own and its body's, when another.
int receiversOf(Collider* c, bool mover, GameObject* out[2]) {
    // The array needs room for two: a collider on a child of the body's object gives both objects,
    // its own first; one on the body's object itself gives just that one.
    int n = 0;
    out[n++] = &c->gameObject();
    if (Rigidbody* rb = bodyOfSide(c, mover))
        if (&rb->gameObject() != out[0]) out[n++] = &rb->gameObject();
    return n;
}

// The event's normals are as side 0 needs them and are turned round for side 1, so the impulse
// turns with them: normal (0, 1, 0) with impulse 3 adds (0, 3, 0) for side 0 and (0, -3, 0) for
// side 1. contactCount must not exceed the four contacts a Collision holds.
Collision collisionFor(PhysicsWorld& w, const ContactEvent& e, int side) {
    Collider* self = colliderFrom(side == 0 ? e.userA : e.userB);
    Collider* other = colliderFrom(side == 0 ? e.userB : e.userA);
    Collision col;
    col.collider = other;
    col.thisCollider = self;
    col.rigidbody = bodyOfSide(other, side == 0 ? e.moverB : e.moverA);
    col.gameObject = &other->gameObject();
    col.contactCount = e.contactCount;
    for (int i = 0; i < e.contactCount; ++i) {
        col.contacts[i] = e.contacts[i];
        if (side == 1) col.contacts[i].normal = -col.contacts[i].normal;
        col.impulse += col.contacts[i].normal * col.contacts[i].impulse;
    }
    const Rigidbody* mine = bodyOfSide(self, side == 0 ? e.moverA : e.moverB);
    // A side without a body counts as standing still, and that includes a CharacterController,
    // whose own motion is not part of relativeVelocity.
    const Vec3 vSelf = mine ? w.velocity(mine->physicsId()) : Vec3{};
    const Vec3 vOther = col.rigidbody ? w.velocity(col.rigidbody->physicsId()) : Vec3{};
    col.relativeVelocity = vOther - vSelf;
    return col;
}

}  // namespace

Rigidbody* PhysicsSystem::rigidbodyOfShape(ShapeCollider* c) { return c->m_rigidbody; }

// Sends each event to both sides, and on each side to the collider's object and then the body's.
// Events hold raw collider pointers that are followed here, so those components must still be in
// memory.
void PhysicsSystem::deliver(const std::vector<ContactEvent>& events) {
    std::vector<Component*> receivers;
    for (const ContactEvent& e : events) {
        // Only the components that take this kind of notification are called; the others would
        // do nothing with it.
        const uint32_t hook = e.trigger ? kHookTrigger : kHookCollision;
        for (int side = 0; side < 2; ++side) {
            Collider* other = colliderFrom(side == 0 ? e.userB : e.userA);
            GameObject* objects[2];
            const int n =
                receiversOf(colliderFrom(side == 0 ? e.userA : e.userB), side == 0 ? e.moverA : e.moverB, objects);
            std::optional<Collision> collision;
            for (int k = 0; k < n; ++k) {
                GameObject* o = objects[k];
                // An exit also reaches an object that was just switched off inside the volume.
                if (o->isDestroyed() || (!o->activeInHierarchy() && e.phase != ContactPhase::Exit)) continue;
                // Collected before any call, so a handler that adds or removes components does not
                // disturb the loop; the destroyed check below passes over those an earlier handler
                // ended.
                receivers.clear();
                for (const auto& c : o->components())
                    if (c->typeInfo().hooks & hook) receivers.push_back(c.get());
                if (!e.trigger && !collision && !receivers.empty()) collision = collisionFor(m_world, e, side);
                for (Component* c : receivers) {
                    if (c->destroyed()) continue;
                    if (e.trigger) {
                        switch (e.phase) {
                            case ContactPhase::Enter:
                                m_scene.guarded(*c, "onTriggerEnter", [&] { c->onTriggerEnter(*other); });
                                break;
                            case ContactPhase::Stay:
                                m_scene.guarded(*c, "onTriggerStay", [&] { c->onTriggerStay(*other); });
                                break;
                            case ContactPhase::Exit:
                                m_scene.guarded(*c, "onTriggerExit", [&] { c->onTriggerExit(*other); });
                                break;
                        }
                    } else {
                        switch (e.phase) {
                            case ContactPhase::Enter:
                                m_scene.guarded(*c, "onCollisionEnter", [&] { c->onCollisionEnter(*collision); });
                                break;
                            case ContactPhase::Stay:
                                m_scene.guarded(*c, "onCollisionStay", [&] { c->onCollisionStay(*collision); });
                                break;
                            case ContactPhase::Exit:
                                m_scene.guarded(*c, "onCollisionExit", [&] { c->onCollisionExit(*collision); });
                                break;
                        }
                    }
                }
            }
        }
    }
}

// Sends out the end of contacts right after a collider has gone. It must run while that component
// is still in memory, as the events point to it.
void PhysicsSystem::deliverEnded() {
    m_world.flushEndedPairs();
    deliver(m_world.takeEvents());
}

void PhysicsSystem::onComponentRemoved(Component& c) {
    if (auto* rb = dynamic_cast<Rigidbody*>(&c)) {
        removeFrom(m_bodies, rb);
        // No collider may keep a pointer to the departing Rigidbody, since sync and collisionFor
        // follow it. m_bodiesChanged then makes the next step look for another body further up.
        for (ShapeCollider* sc : m_colliders)
            if (sc->m_rigidbody == rb) sc->m_rigidbody = nullptr;
        if (rb->m_body) m_world.destroyBody(rb->m_body);
        rb->m_body = {};
        m_bodiesChanged = true;
    } else if (auto* sc = dynamic_cast<ShapeCollider*>(&c)) {
        removeFrom(m_colliders, sc);
        if (sc->m_collider) m_world.destroyCollider(sc->m_collider);
        sc->m_collider = {};
        if (c.destroyed()) deliverEnded();
    } else if (auto* cc = dynamic_cast<CharacterController*>(&c)) {
        removeFrom(m_movers, cc);
        if (cc->m_mover) m_world.destroyMover(cc->m_mover);
        cc->m_mover = {};
        if (c.destroyed()) deliverEnded();
    } else if (auto* w = dynamic_cast<WheelCollider*>(&c)) {
        removeFrom(m_wheels, w);
    }
}

// Ignoring an object covers the colliders below it as well. The ids are put in the caller's
// vector, which each query keeps in scope until the search is over.
QueryFilter PhysicsSystem::filter(LayerMask mask, bool includeTriggers, const GameObject* ignore,
                                  std::vector<ColliderId>& ignored) const {
    QueryFilter f;
    f.layerMask = mask.bits;
    f.includeTriggers = includeTriggers;
    if (ignore) {
        for (Collider* c : ignore->getComponentsInChildren<Collider>(true)) {
            if (auto* s = dynamic_cast<ShapeCollider*>(c)) {
                if (s->m_collider) ignored.push_back(s->m_collider);
            } else if (auto* cc = dynamic_cast<CharacterController*>(c)) {
                if (CharacterMover* m = const_cast<PhysicsWorld&>(m_world).mover(cc->m_mover))
                    ignored.push_back(m->collider());
            }
        }
        f.ignoreColliders = ignored;
    }
    return f;
}

RaycastInfo PhysicsSystem::info(const RaycastHit& h) const {
    RaycastInfo r;
    r.point = h.point;
    r.normal = h.normal;
    r.distance = h.distance;
    r.collider = colliderFrom(h.userData);
    r.rigidbody = rigidbodyOf(r.collider);
    return r;
}

// Like the other queries, this looks at the world as the last sync left it: a transform moved
// since then is found at its old place until it is synced.
std::optional<RaycastInfo> PhysicsSystem::raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                                  bool includeTriggers, const GameObject* ignore) {
    std::vector<ColliderId> ignored;
    const auto hit = m_world.raycast(origin, direction, maxDistance, filter(mask, includeTriggers, ignore, ignored));
    if (!hit) return std::nullopt;
    return info(*hit);
}

std::vector<RaycastInfo> PhysicsSystem::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                                   bool includeTriggers, const GameObject* ignore) {
    std::vector<ColliderId> ignored;
    std::vector<RaycastInfo> out;
    for (const RaycastHit& h :
         m_world.raycastAll(origin, direction, maxDistance, filter(mask, includeTriggers, ignore, ignored)))
        out.push_back(info(h));
    return out;
}

std::vector<Collider*> PhysicsSystem::overlapSphere(Vec3 center, float radius, LayerMask mask, bool includeTriggers) {
    std::vector<ColliderId> ignored;
    std::vector<Collider*> out;
    for (ColliderId id : m_world.overlapSphere(center, radius, filter(mask, includeTriggers, nullptr, ignored)))
        out.push_back(colliderFrom(m_world.colliderUserData(id)));
    return out;
}

// A collider that has no id in the world yet, such as one not synced since it was added, is left
// out without an error.
void PhysicsSystem::addIdOf(Collider* c, std::vector<ColliderId>& ids) {
    if (auto* s = dynamic_cast<ShapeCollider*>(c)) {
        if (s->m_collider) ids.push_back(s->m_collider);
    } else if (auto* cc = dynamic_cast<CharacterController*>(c)) {
        if (CharacterMover* m = m_world.mover(cc->m_mover)) ids.push_back(m->collider());
    }
}

std::vector<Collider*> PhysicsSystem::overlapAmong(Vec3 center, float radius, std::vector<ColliderId>& ids,
                                                   LayerMask mask, bool includeTriggers) {
    std::vector<ColliderId> ignored;
    std::vector<Collider*> out;
    for (ColliderId id :
         m_world.overlapSphereAmong(center, radius, ids, filter(mask, includeTriggers, nullptr, ignored)))
        out.push_back(colliderFrom(m_world.colliderUserData(id)));
    return out;
}

std::vector<Collider*> PhysicsSystem::overlapSphereAmong(Vec3 center, float radius,
                                                         std::span<Collider* const> candidates, LayerMask mask,
                                                         bool includeTriggers) {
    std::vector<ColliderId> ids;
    for (Collider* c : candidates) addIdOf(c, ids);
    return overlapAmong(center, radius, ids, mask, includeTriggers);
}

std::vector<Collider*> PhysicsSystem::overlapSphereAmongTagged(Vec3 center, float radius, const std::string& tag,
                                                               LayerMask mask, bool includeTriggers) {
    TaggedColliders& cache = m_tagged[tag];
    // The tag lookup runs on every call and its result is part of what the cache is checked
    // against; what the cache saves is the walk through each object's children.
    std::vector<GameObject*> objects = m_scene.findAllWithTag(tag);
    // Parts are added, removed and moved between objects only with the structure's version going
    // up; a part marked destroyed since is skipped below, as a fresh walk would skip it.
    if (cache.structureVersion != m_scene.structureVersion() || cache.objects != objects) {
        cache.structureVersion = m_scene.structureVersion();
        cache.objects = std::move(objects);
        cache.colliders.clear();
        for (GameObject* o : cache.objects)
            for (Collider* c : o->getComponentsInChildren<Collider>(true)) cache.colliders.push_back(c);
    }
    // Ids are read afresh each time and not cached, since sync may replace a world collider
    // without the scene's structure changing.
    std::vector<ColliderId> ids;
    for (Collider* c : cache.colliders)
        if (!c->destroyed()) addIdOf(c, ids);
    return overlapAmong(center, radius, ids, mask, includeTriggers);
}

std::optional<RaycastInfo> PhysicsSystem::sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                                     LayerMask mask, bool includeTriggers, const GameObject* ignore) {
    std::vector<ColliderId> ignored;
    const auto hit =
        m_world.sphereCast(origin, radius, direction, maxDistance, filter(mask, includeTriggers, ignore, ignored));
    if (!hit) return std::nullopt;
    return info(*hit);
}

std::optional<RaycastInfo> PhysicsSystem::capsuleCast(Vec3 point1, Vec3 point2, float radius, Vec3 direction,
                                                      float maxDistance, LayerMask mask, bool includeTriggers,
                                                      const GameObject* ignore) {
    std::vector<ColliderId> ignored;
    const auto hit = m_world.capsuleCast(point1, point2, radius, direction, maxDistance,
                                         filter(mask, includeTriggers, ignore, ignored));
    // No hit covers the case where everything in the way was filtered out, by layer, as a trigger
    // or as part of ignore.
    if (!hit) return std::nullopt;
    return info(*hit);
}

}  // namespace miasto
