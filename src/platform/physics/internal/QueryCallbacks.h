// Bullet result callbacks that see colliders through a QueryFilter. Objects are screened in the
// broadphase by their tag; a body's children are screened one by one as they are hit.
#pragma once

#include "platform/physics/internal/WorldImpl.h"

#include <vector>

namespace miasto::detail {

// For a compound shape Bullet puts the child's index in m_triangleIndex, which colliderSlotOf
// needs to find the collider. A plain shape comes without this info and gives -1.
inline int childOf(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

// Keeps the nearest hit that passes the filter. The world and filter are held by reference and
// must outlive the callback; slot stays kNoSlot when nothing was hit.
struct ClosestRayCallback : btCollisionWorld::RayResultCallback {
    ClosestRayCallback(const PhysicsWorld::Impl& w, const QueryFilter& f) : world(w), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ObjectTag* t = tagOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return t && world.objectPasses(*t, filter);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        const uint32_t s = world.colliderSlotOf(r.m_collisionObject, childOf(r.m_localShapeInfo));
        // Returning the unchanged fraction leaves the ray at its length, so a rejected collider
        // hides nothing behind it: after a rejected hit at 0.3, one at 0.6 can still be found.
        if (!world.colliderPasses(s, filter)) return m_closestHitFraction;
        // Shortening the ray makes Bullet drop whatever lies farther away, so a later accepted hit
        // is nearer than this one.
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        slot = s;
        // A local normal is turned by the object's rotation alone; its position must not affect a
        // direction.
        normal = normalInWorld ? r.m_hitNormalLocal
                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
    const PhysicsWorld::Impl& world;
    const QueryFilter& filter;
    uint32_t slot = kNoSlot;
    btVector3 normal{0, 0, 0};
};

// Gathers one hit per collider along the whole ray. It never lowers m_closestHitFraction, as that
// would cut off the colliders farther on. The hits stand in the order Bullet found them, not by
// distance.
struct AllRayCallback : btCollisionWorld::RayResultCallback {
    struct Hit {
        uint32_t slot;
        float fraction;
        btVector3 normal;
    };
    AllRayCallback(const PhysicsWorld::Impl& w, const QueryFilter& f) : world(w), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ObjectTag* t = tagOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return t && world.objectPasses(*t, filter);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        const uint32_t s = world.colliderSlotOf(r.m_collisionObject, childOf(r.m_localShapeInfo));
        if (!world.colliderPasses(s, filter)) return m_closestHitFraction;
        // Bullet's hasHit() reads this member, so it is set although the hits are kept in the
        // list.
        m_collisionObject = r.m_collisionObject;
        const btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A mesh is hit once per triangle crossed; keep each collider's nearest.
        for (Hit& h : hits)
            if (h.slot == s) {
                // If a mesh is crossed at 0.7 and then at 0.4, its entry changes to 0.4 with that
                // triangle's normal; a later 0.9 is ignored.
                if (r.m_hitFraction < h.fraction) h = {s, r.m_hitFraction, n};
                return m_closestHitFraction;
            }
        hits.push_back({s, r.m_hitFraction, n});
        return m_closestHitFraction;
    }
    const PhysicsWorld::Impl& world;
    const QueryFilter& filter;
    std::vector<Hit> hits;
};

// Keeps the nearest hit of a swept convex shape. The caller sets self, onlyFacing and motion
// before the sweep if it needs them; a slot still at kNoSlot afterwards means nothing was hit.
struct ClosestSweepCallback : btCollisionWorld::ConvexResultCallback {
    ClosestSweepCallback(const PhysicsWorld::Impl& w, const QueryFilter& f) : world(w), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const ObjectTag* t = tagOf(o);
        // The shape's own object is left out, as a sweep starting from its place would hit it at
        // once.
        return t && o != self && world.objectPasses(*t, filter);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        const uint32_t s = world.colliderSlotOf(r.m_hitCollisionObject, childOf(r.m_localShapeInfo));
        if (!world.colliderPasses(s, filter)) return m_closestHitFraction;
        const btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A mover sliding along a surface must not stop at one it is leaving or grazing.
        if (onlyFacing && n.dot(motion) >= -1e-4f) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        slot = s;
        // Despite its name, Bullet gives this point in world space for a convex sweep, so unlike
        // the normal it needs no transform.
        point = r.m_hitPointLocal;
        normal = n;
        return r.m_hitFraction;
    }
    const PhysicsWorld::Impl& world;
    const QueryFilter& filter;
    const btCollisionObject* self = nullptr;
    // Limits hits to surfaces the motion runs into. Over a floor with normal (0, 1, 0), motion (1,
    // 0, 0) gives a dot product of 0 and is ignored, while (0, -1, 0) gives -1 and counts.
    bool onlyFacing = false;
    // Read only when onlyFacing is set. Its length matters, because the dot product is compared
    // with a fixed -1e-4: motion (0, -0.00005, 0) straight into a floor is still ignored.
    btVector3 motion{0, 0, 0};
    uint32_t slot = kNoSlot;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 0, 0};
};

// Collects the contact points between the probe and each collider that passes. The three lists
// grow together, so one index reads a point's slot, normal and depth. A collider touched at
// several points appears several times.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const PhysicsWorld::Impl& w, const QueryFilter& f, const btCollisionObject* probed)
        : world(w),
          filter(f),
          probe(probed) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const ObjectTag* t = tagOf(o);
        return t && o != self && world.objectPasses(*t, filter);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet also reports points that are close but still apart; these are no overlap.
        if (cp.getDistance() > 0) return 0;
        // The probe can arrive as either side, so it is found by its object. The other side then
        // supplies the child index, and the normal is negated if the probe is second.
        const bool probeFirst = w0->getCollisionObject() == probe;
        const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        const uint32_t s = world.colliderSlotOf(other, probeFirst ? index1 : index0);
        if (world.colliderPasses(s, filter)) {
            slots.push_back(s);
            if (probeFirst) {
                normals.push_back(cp.m_normalWorldOnB);
            } else {
                normals.push_back(-cp.m_normalWorldOnB);
            }
            // Depths are zero or negative: an overlap of 0.02 is stored as -0.02.
            depths.push_back(cp.getDistance());
        }
        return 0;
    }
    const PhysicsWorld::Impl& world;
    const QueryFilter& filter;
    const btCollisionObject* probe;
    const btCollisionObject* self = nullptr;
    std::vector<uint32_t> slots;
    std::vector<btVector3> normals;  // pushing the probe out of the collider
    std::vector<float> depths;
};

}  // namespace miasto::detail
