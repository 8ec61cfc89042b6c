// Bullet's world, with the broadphase bounds of moved objects brought up to date when something
// needs them rather than at every pose write. A pose write (place) only queues the object; every
// read or change of the broadphase (a query, an object added or removed, the step) first applies
// the queued writes in the order they were made, so it sees exactly what it would have seen had
// each write updated its bounds at once. The step then skips the bounds that are already up to
// date since the last pair search, which it would only have set to the same box again.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace miasto::detail {

class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // Moves an object that is in the world; its bounds follow before the broadphase is next used
    // (a dynamic body's at once, from its interpolation pose too, which is set before this).
    void place(btCollisionObject& object, const btTransform& pose);
    // Applies every queued pose write to the broadphase. The bounds are a cache of the poses, so
    // this changes nothing a caller of a const query could see but the query's own answer.
    void refreshBounds() const;

    void updateAabbs() override;
    void computeOverlappingPairs() override;
    void addCollisionObject(btCollisionObject* object, int group = btBroadphaseProxy::DefaultFilter,
                            int mask = btBroadphaseProxy::AllFilter) override;
    void removeCollisionObject(btCollisionObject* object) override;
    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;
    void rayTest(const btVector3& from, const btVector3& to, RayResultCallback& callback) const override;
    // Bullet's own are not virtual: these hide them for every caller that holds this type.
    void convexSweepTest(const btConvexShape* shape, const btTransform& from, const btTransform& to,
                         ConvexResultCallback& callback) const;
    void contactTest(btCollisionObject* object, ContactResultCallback& callback);
    void aabbTest(const btVector3& lo, const btVector3& hi, btBroadphaseAabbCallback& callback) const;

private:
    bool boundsCurrent(const btCollisionObject& object) const;

    mutable std::vector<btCollisionObject*> m_queued;
    uint64_t m_pairSearches = 1;  // pair searches so far, plus one
};

// Bullet's dispatcher, which leaves alone a trigger's pair whose two sides have not moved since
// its last step. A trigger's pair is looked at again every step and only tells whether the two
// overlap; from the same poses and shapes Bullet would build the same contact points into the
// manifold it already holds, so the manifold stays as it is (only Bullet's own count of the
// points' age, which nothing reads, stops going up). A shape is never changed in place while its
// object is in the world: a new shape comes with the object taken out and added again, and so with
// new pairs.
class PairDispatcher : public btCollisionDispatcher {
public:
    explicit PairDispatcher(btCollisionConfiguration* config);

    void dispatchAllCollisionPairs(btOverlappingPairCache* pairCache, const btDispatcherInfo& info,
                                   btDispatcher* dispatcher) override;
    // Off for measuring and for tests that compare the two: every pair is looked at every step.
    void setLeaveStillPairs(bool on) { m_leaveStill = on; }
    uint64_t pairsLeftAlone() const { return m_leftAlone; }

private:
    static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
    // Whether the object's pose or shape differs from the one it had at the last step that
    // looked at it, or that step was not the one before.
    bool movedSinceLastStep(const btCollisionObject& o) const;

    uint64_t m_step = 1;  // steps dispatched so far, plus one
    uint64_t m_leftAlone = 0;
    bool m_leaveStill = true;
    // The last step that handled each pair's algorithm. A pair's algorithm is made at its first
    // step, so an entry left by a freed algorithm is written again before it is next read.
    std::unordered_map<const btCollisionAlgorithm*, uint64_t> m_handled;
};

}  // namespace miasto::detail
