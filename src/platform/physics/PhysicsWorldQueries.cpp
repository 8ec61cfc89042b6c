// Ray casts, sweeps and overlaps, filtered by layer mask, trigger flag and ignore lists.
#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/internal/QueryCallbacks.h"
#include "platform/physics/internal/WorldImpl.h"

#include <algorithm>

namespace miasto {

using namespace detail;

namespace {

constexpr float kFarthest = 1e5f;  // an endless query still needs an end point

// Changes both arguments in place, and false means there is nothing to cast. Callers rely on the
// unit direction to turn a hit fraction into a distance: direction (0, 0, 4) with an infinite
// range becomes (0, 0, 1) and 1e5.
bool prepare(Vec3& direction, float& maxDistance) {
    direction = direction.normalized();
    maxDistance = std::min(maxDistance, kFarthest);
    return direction != Vec3{} && maxDistance > 0;
}

}  // namespace

uint64_t PhysicsWorld::replayedMoves() const { return m_impl->replayedMoves; }

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                const QueryFilter& filter) const {
    if (!prepare(direction, maxDistance)) return std::nullopt;
    const Impl& w = *m_impl;
    ClosestRayCallback cb(w, filter);
    const btVector3 from = toBt(origin), to = toBt(origin + direction * maxDistance);
    w.world->rayTest(from, to, cb);
    // The slot stays kNoSlot when nothing that passes the filter was hit.
    if (cb.slot == kNoSlot) return std::nullopt;
    // The fraction runs from 0 at the origin to 1 at the end point: 0.25 of a 20-unit ray is a hit
    // 5 units away.
    const float t = cb.m_closestHitFraction;
    return w.makeHit(cb.slot, origin + direction * (maxDistance * t), fromBt(cb.normal), maxDistance * t);
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                 const QueryFilter& filter) const {
    std::vector<RaycastHit> out;
    if (!prepare(direction, maxDistance)) return out;
    const Impl& w = *m_impl;
    AllRayCallback cb(w, filter);
    w.world->rayTest(toBt(origin), toBt(origin + direction * maxDistance), cb);
    out.reserve(cb.hits.size());
    for (const auto& h : cb.hits)
        out.push_back(w.makeHit(h.slot, origin + direction * (maxDistance * h.fraction), fromBt(h.normal),
                                maxDistance * h.fraction));
    // Bullet reports the hits in no order along the ray, so they are sorted nearest first. Hits at
    // equal distance may come in either order.
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
}

std::vector<ColliderId> PhysicsWorld::overlapSphere(Vec3 center, float radius, const QueryFilter& filter) const {
    Impl& w = *m_impl;
    // A zero or negative radius becomes a tiny sphere, so the call acts as a test of a point. The
    // casts below use the same floor.
    btSphereShape sphere(std::max(radius, 1e-4f));
    // The probe is never added to the world. It holds only a pointer to the sphere, so both must
    // last until the test is over.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
    OverlapCallback cb(w, filter, &probe);
    w.world->contactTest(&probe, cb);
    std::vector<uint32_t>& slots = cb.slots;
    // Serials rise with creation, so the result is in creation order whatever order Bullet
    // reports. As no two colliders share a serial, this also puts repeats side by side for unique:
    // slots 4, 2, 4 with serials 7 for slot 4 and 9 for slot 2 become 4, 4, 2 and then 4, 2.
    std::sort(slots.begin(), slots.end(),
              [&](uint32_t a, uint32_t b) { return w.colliders.at(a).serial < w.colliders.at(b).serial; });
    slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
    std::vector<ColliderId> out;
    out.reserve(slots.size());
    for (uint32_t s : slots) out.push_back(w.colliders.idOf(s));
    return out;
}

// Tests the sphere against each candidate by itself instead of searching the world, so the cost
// follows the length of the list. Dead ids and colliders that the filter rejects are skipped, and
// the result is in creation order, as in overlapSphere.
std::vector<ColliderId> PhysicsWorld::overlapSphereAmong(Vec3 center, float radius,
                                                         std::span<const ColliderId> candidates,
                                                         const QueryFilter& filter) const {
    Impl& w = *m_impl;
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
    std::vector<uint32_t> slots;
    for (ColliderId id : candidates) {
        const ColliderRec* c = w.colliders.get(id);
        if (!c) continue;
        const uint32_t slot = id.index - 1;
        if (!w.colliderPasses(slot, filter)) continue;
        const btCollisionObject* object = c->hasOwnObject() && c->inWorld ? c->object.get() : nullptr;
        // A collider without an object of its own is part of its body's shape, so the body's
        // object is tested in its place.
        if (!c->hasOwnObject())
            if (const BodyRec* b = w.bodies.get(c->body)) object = b->body.get();
        if (!object || !object->getBroadphaseHandle()) continue;  // not in the world
        OverlapCallback cb(w, filter, &probe);
        w.world->contactPairTest(&probe, const_cast<btCollisionObject*>(object), cb);
        // Testing a body can report its other colliders too, so only the candidate's own slot
        // counts. If a body holds slots 3 and 5 and the sphere touches only 3, candidate 5 is not
        // added.
        if (std::find(cb.slots.begin(), cb.slots.end(), slot) != cb.slots.end()) slots.push_back(slot);
    }
    std::sort(slots.begin(), slots.end(),
              [&](uint32_t a, uint32_t b) { return w.colliders.at(a).serial < w.colliders.at(b).serial; });
    // A collider listed twice among the candidates is returned once.
    slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
    std::vector<ColliderId> out;
    out.reserve(slots.size());
    for (uint32_t s : slots) out.push_back(w.colliders.idOf(s));
    return out;
}

namespace {

// Moves the shape along a straight line without turning it. The direction must already have been
// through prepare. The distance in the hit is how far the shape travelled, not how far the touched
// point is from the start: fraction 0.3 of a 10-unit sweep gives 3.
std::optional<RaycastHit> sweep(const PhysicsWorld::Impl& w, const btConvexShape& shape, const btQuaternion& rot,
                                Vec3 start, Vec3 direction, float maxDistance, const QueryFilter& filter) {
    ClosestSweepCallback cb(w, filter);
    const btTransform from(rot, toBt(start)), to(rot, toBt(start + direction * maxDistance));
    w.world->convexSweepTest(&shape, from, to, cb);
    if (cb.slot == kNoSlot) return std::nullopt;
    return w.makeHit(cb.slot, fromBt(cb.point), fromBt(cb.normal), maxDistance * cb.m_closestHitFraction);
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                                   const QueryFilter& filter) const {
    if (!prepare(direction, maxDistance)) return std::nullopt;
    const btSphereShape sphere(std::max(radius, 1e-4f));
    return sweep(*m_impl, sphere, btQuaternion::getIdentity(), origin, direction, maxDistance, filter);
}

std::optional<RaycastHit> PhysicsWorld::capsuleCast(Vec3 point1, Vec3 point2, float radius, Vec3 direction,
                                                    float maxDistance, const QueryFilter& filter) const {
    if (!prepare(direction, maxDistance)) return std::nullopt;
    const Vec3 axis = point2 - point1;
    const float length = axis.length();
    const Vec3 mid = (point1 + point2) * 0.5f;
    radius = std::max(radius, 1e-4f);
    // Points this close give no usable axis to divide by, so the capsule is swept as a sphere.
    // sphereCast prepares the direction and distance again, which does no harm to values already
    // prepared.
    if (length < 1e-5f) return sphereCast(mid, radius, direction, maxDistance, filter);
    // Bullet's capsule height leaves out the round ends, so it is just the distance between the
    // two points: points 2 apart with radius 0.5 make a capsule 3 long in all.
    const btCapsuleShape capsule(radius, length);
    // btCapsuleShape stands along y, so y is turned onto the line between the points.
    const btQuaternion rot = shortestArcQuat(btVector3(0, 1, 0), toBt(axis / length));
    return sweep(*m_impl, capsule, rot, mid, direction, maxDistance, filter);
}

}  // namespace miasto
