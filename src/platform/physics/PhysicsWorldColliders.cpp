// Colliders and movers: creation, switches, shapes and poses.
#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/internal/WorldImpl.h"

#include <algorithm>

namespace miasto {

using namespace detail;

namespace {
// Out-of-range layers move to the nearest end instead of being refused: -3 becomes 0, and
// kLayerCount becomes kLayerCount - 1.
int clampLayer(int layer) { return std::clamp(layer, 0, kLayerCount - 1); }
}  // namespace

// The record goes into the table first, because the tag and the body's list need its slot, and
// refreshCollider comes last, once the shape and the body's list are in place. A dead or empty
// body id is no failure: the collider is then made without a body.
ColliderId PhysicsWorld::createCollider(const ColliderDesc& desc) {
    Impl& w = *m_impl;
    BodyRec* b = w.body(desc.body);
    // A mesh may stand alone or belong to a static body. On any other body the call returns an
    // empty id before anything is stored or a serial is used.
    if (desc.shape.type == ShapeType::Mesh && b && b->type != BodyType::Static) return {};
    ColliderRec rec;
    rec.shape = desc.shape;
    rec.body = b ? desc.body : BodyId{};
    rec.position = desc.position;
    rec.rotation = desc.rotation;
    rec.center = desc.center;
    rec.isTrigger = desc.isTrigger;
    rec.enabled = desc.enabled;
    rec.layer = clampLayer(desc.layer);
    rec.userData = desc.userData;
    rec.serial = w.nextSerial++;
    rec.tag = std::make_unique<ObjectTag>();
    const ColliderId id = w.colliders.add(std::move(rec));
    // Ids count from 1 and slots from 0, so id.index 1 is slot 0. The same step from id to slot
    // recurs throughout these methods.
    const uint32_t slot = id.index - 1;
    // rec has been moved from, so the rest is done on the stored record.
    ColliderRec& c = w.colliders.at(slot);
    c.tag->slot = slot;
    c.btShape = w.makeShape(c);
    if (b) b->colliders.push_back(slot);
    w.refreshCollider(slot);
    return id;
}

// The removal goes through deferOrRun, so it need not happen before this returns. The lambda
// therefore keeps the id, not the record, and looks it up again: a second destroy of the same
// collider may have been queued, and then finds nothing.
void PhysicsWorld::destroyCollider(ColliderId id) {
    Impl& w = *m_impl;
    const ColliderRec* rec = w.collider(id);
    if (!rec || rec->mover) return;  // a mover's capsule goes with its mover
    w.deferOrRun([&w, id] {
        ColliderRec* c = w.collider(id);
        if (!c) return;
        const uint32_t slot = id.index - 1;
        // Contact pairs end and the object leaves the world while the record still exists, since
        // both steps work from it.
        w.contacts.endPairsOf(slot);
        w.removeOwnObject(*c);
        // Bullet compounds hold their child shapes by raw pointer. The shape and its mesh data are
        // kept alive in these locals until rebuildBody has made the body without them. The body id
        // is copied for the same reason: c is gone after the remove.
        std::unique_ptr<btCollisionShape> shape = std::move(c->btShape);
        std::unique_ptr<btStridingMeshInterface> mesh = std::move(c->meshData);
        const BodyId bodyId = c->body;
        w.colliders.remove(id);
        if (BodyRec* b = w.body(bodyId)) {
            std::erase(b->colliders, slot);
            w.rebuildBody(bodyId.index - 1);
        }
    });
}

bool PhysicsWorld::isValid(ColliderId id) const { return m_impl->collider(id) != nullptr; }

BodyId PhysicsWorld::colliderBody(ColliderId id) const {
    const ColliderRec* c = m_impl->collider(id);
    return c ? c->body : BodyId{};
}

MoverId PhysicsWorld::colliderMover(ColliderId id) const {
    const ColliderRec* c = m_impl->collider(id);
    return c ? c->mover : MoverId{};
}

// 0 is returned for a dead id as well as for user data that is 0, so use isValid to tell them
// apart.
uint64_t PhysicsWorld::colliderUserData(ColliderId id) const {
    const ColliderRec* c = m_impl->collider(id);
    return c ? c->userData : 0;
}

bool PhysicsWorld::colliderEnabled(ColliderId id) const {
    const ColliderRec* c = m_impl->collider(id);
    return c && c->enabled;
}

void PhysicsWorld::setColliderEnabled(ColliderId id, bool on) {
    ColliderRec* c = m_impl->collider(id);
    if (!c || c->enabled == on) return;
    // A mover's capsule is switched through its mover, not by writing the flag here.
    if (c->mover) {
        mover(c->mover)->setEnabled(on);
        return;
    }
    c->enabled = on;
    // Only switching off has pairs to end. refreshCollider runs after the flag is set, as it works
    // from the record.
    if (!on) m_impl->contacts.endPairsOf(id.index - 1);
    m_impl->refreshCollider(id.index - 1);
}

bool PhysicsWorld::isTrigger(ColliderId id) const {
    const ColliderRec* c = m_impl->collider(id);
    return c && c->isTrigger;
}

void PhysicsWorld::setTrigger(ColliderId id, bool on) {
    ColliderRec* c = m_impl->collider(id);
    if (!c || c->isTrigger == on || c->mover) return;
    // Pairs are ended before the flag flips, so none begun as a solid carries on as a trigger, or
    // the other way round.
    m_impl->contacts.endPairsOf(id.index - 1);
    c->isTrigger = on;
    m_impl->refreshCollider(id.index - 1);
}

int PhysicsWorld::colliderLayer(ColliderId id) const {
    const ColliderRec* c = m_impl->collider(id);
    return c ? c->layer : 0;
}

void PhysicsWorld::setColliderLayer(ColliderId id, int layer) {
    ColliderRec* c = m_impl->collider(id);
    // The clamped value is compared, so asking for layer -5 on a collider already on layer 0
    // changes nothing.
    if (!c || c->layer == clampLayer(layer)) return;
    c->layer = clampLayer(layer);
    m_impl->refreshCollider(id.index - 1);
}

void PhysicsWorld::setColliderShape(ColliderId id, const ShapeDesc& shape, Vec3 center) {
    ColliderRec* c = m_impl->collider(id);
    if (!c || c->mover) return;
    // The same rule as in createCollider: a mesh needs a static body or none. A refused call
    // leaves both the old shape and the old center.
    if (shape.type == ShapeType::Mesh && c->body && bodyType(c->body) != BodyType::Static) return;
    c->shape = shape;
    c->center = center;
    m_impl->reshape(id.index - 1);
}

void PhysicsWorld::setColliderPose(ColliderId id, Vec3 position, const Quat& rotation) {
    Impl& w = *m_impl;
    ColliderRec* c = w.collider(id);
    if (!c || c->mover) return;
    // The pose in force already moves nothing, except that a solid part of a dynamic body is
    // built into it again, which wakes the body.
    const BodyRec* b = w.body(c->body);
    const bool wakes = b && b->type == BodyType::Dynamic && !c->isTrigger;
    if (c->position == position && c->rotation == rotation && !wakes) return;
    c->position = position;
    c->rotation = rotation;
    // A solid part of a body is fixed only when its body is static.
    if (!c->isTrigger && (!b || b->type == BodyType::Static)) ++w.fixedSolidChanges;
    // A solid part is built into its body's shape, so a new pose means rebuilding the body. A
    // trigger or a collider without a body has an object of its own, which is simply placed anew.
    // If that object is not in the world, only the stored pose changes.
    if (c->body && !c->isTrigger) {
        w.rebuildBody(c->body.index - 1);
    } else if (c->inWorld) {
        w.world->place(*c->object, w.colliderWorld(*c));
    }
}

Bounds PhysicsWorld::colliderBounds(ColliderId id) const {
    const ColliderRec* c = m_impl->collider(id);
    if (!c || !c->enabled) return {};
    btVector3 lo, hi;
    // The box is worked out from the shape at its present pose, so it does not wait for a step. A
    // disabled or dead collider has given an empty box above.
    c->btShape->getAabb(m_impl->colliderWorld(*c), lo, hi);
    return {fromBt(lo), fromBt(hi)};
}

// Mover and capsule refer to each other, so they are made in stages: the collider record first,
// because the mover is built with its id, then the mover, whose own id is known only after the
// add. Both links are set before refreshCollider runs.
MoverId PhysicsWorld::createMover(const MoverDesc& desc) {
    Impl& w = *m_impl;
    ColliderRec rec;
    rec.shape.type = ShapeType::Capsule;
    rec.shape.radius = desc.radius;
    rec.shape.height = desc.height;
    // Axes 0 and 2 are kept and everything else becomes 1, so a direction of 5 gives an upright
    // capsule along y.
    rec.shape.axis = desc.direction == 0 || desc.direction == 2 ? desc.direction : 1;
    rec.enabled = desc.enabled;
    rec.layer = clampLayer(desc.layer);
    rec.userData = desc.userData;
    rec.serial = w.nextSerial++;
    rec.tag = std::make_unique<ObjectTag>();
    const ColliderId cid = w.colliders.add(std::move(rec));
    MoverDesc d = desc;
    // The mover gets the same clamped layer as its collider, so the two agree.
    d.layer = clampLayer(desc.layer);
    const MoverId mid = w.movers.add(std::make_unique<CharacterMover>(w, MoverId{}, cid, d));
    CharacterMover& mv = *w.movers.ref(mid);
    mv.m_id = mid;
    ColliderRec& c = w.colliders.at(cid.index - 1);
    c.tag->slot = cid.index - 1;
    c.mover = mid;
    c.btShape = w.makeShape(c);
    w.refreshCollider(cid.index - 1);
    return mid;
}

// Looked up again inside the lambda, as in destroyCollider. The capsule goes first because its id
// is read from the mover, which must still exist at that point.
void PhysicsWorld::destroyMover(MoverId id) {
    Impl& w = *m_impl;
    w.deferOrRun([&w, id] {
        auto* m = w.movers.get(id);
        if (!m) return;
        const ColliderId cid = (*m)->collider();
        if (ColliderRec* c = w.collider(cid)) {
            w.contacts.endPairsOf(cid.index - 1);
            w.removeOwnObject(*c);
            w.colliders.remove(cid);
        }
        w.movers.remove(id);
    });
}

// The pointer is borrowed: the world owns the mover, and the pointer dies with it in destroyMover.
// A dead id gives null.
CharacterMover* PhysicsWorld::mover(MoverId id) {
    auto* m = m_impl->movers.get(id);
    return m ? m->get() : nullptr;
}

}  // namespace miasto
