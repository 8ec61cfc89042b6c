/*
 * Pose writes go into a queue, and the overrides here empty it through refreshBounds before they
 * hand over to Bullet. Two counters then tell what is still current: m_pairSearches stamps the
 * bounds set since the last pair search, and PairDispatcher's m_step stamps the poses and pairs
 * looked at in each dispatch. Both counters go up after the base call, so everything inside one
 * pass sees the same number. The stamps live in each object's ObjectTag; an object without a tag
 * takes the immediate path.
 */
#include "platform/physics/internal/DynamicsWorld.h"

#include "platform/physics/internal/ObjectTag.h"

namespace miasto::detail {

namespace {
ObjectTag* mutableTag(btCollisionObject& o) { return static_cast<ObjectTag*>(o.getUserPointer()); }
}  // namespace

void DynamicsWorld::place(btCollisionObject& object, const btTransform& pose) {
    ObjectTag* tag = mutableTag(object);
    // Earlier queued writes are applied first, so the broadphase still receives the changes in the
    // order they were made.
    if (!tag || !object.isStaticOrKinematicObject()) {
        // A body that dynamics moves takes its bounds from its motion too: set them at once.
        refreshBounds();
        object.setWorldTransform(pose);
        updateSingleAabb(&object);
        return;
    }
    if (tag->boundsQueued) {
        // The same pose is already waiting, so there is nothing to add.
        if (object.getWorldTransform() == pose) return;
        // A second pose before the first reached the broadphase: the first goes there now, as
        // it would have at once.
        refreshBounds();
    }
    // The pose itself changes at once and only the bounds lag behind. The flag keeps an object
    // from standing in the queue twice.
    object.setWorldTransform(pose);
    tag->boundsQueued = true;
    m_queued.push_back(&object);
}

void DynamicsWorld::refreshBounds() const {
    if (m_queued.empty()) return;
    auto* self = const_cast<DynamicsWorld*>(this);
    for (btCollisionObject* o : m_queued) {
        ObjectTag* tag = mutableTag(*o);
        tag->boundsQueued = false;
        self->updateSingleAabb(o);
        // The stamp lets updateAabbs skip this object. If m_pairSearches is 5, the stamp 5 matches
        // until computeOverlappingPairs raises the counter to 6; after that the bounds are set
        // again even if the pose stayed the same.
        tag->boundsSearch = m_pairSearches;
        tag->boundsPose = o->getWorldTransform();
        tag->boundsShape = o->getCollisionShape();
    }
    m_queued.clear();
}

// Whether the object's bounds were set from its present pose and shape since the last pair
// search. Bodies that dynamics moves are always set again, as Bullet would.
bool DynamicsWorld::boundsCurrent(const btCollisionObject& o) const {
    const auto* tag = static_cast<const ObjectTag*>(o.getUserPointer());
    return tag && tag->boundsSearch == m_pairSearches && o.isStaticOrKinematicObject() &&
        o.getCollisionShape() == tag->boundsShape && o.getWorldTransform() == tag->boundsPose;
}

void DynamicsWorld::updateAabbs() {
    refreshBounds();
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* o = m_collisionObjects[i];
        // A sleeping object is passed over here, but if it was placed, refreshBounds has already
        // set its bounds.
        if ((m_forceUpdateAllAabbs || o->isActive()) && !boundsCurrent(*o)) updateSingleAabb(o);
    }
}

void DynamicsWorld::computeOverlappingPairs() {
    btDiscreteDynamicsWorld::computeOverlappingPairs();
    ++m_pairSearches;
}

void DynamicsWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
    refreshBounds();
    btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
}

// The queue holds raw pointers, and setting bounds needs the object's broadphase proxy. Emptying
// it before the removal keeps a removed object from being touched later.
void DynamicsWorld::removeCollisionObject(btCollisionObject* object) {
    refreshBounds();
    btDiscreteDynamicsWorld::removeCollisionObject(object);
}

void DynamicsWorld::addRigidBody(btRigidBody* body) {
    refreshBounds();
    btDiscreteDynamicsWorld::addRigidBody(body);
}

void DynamicsWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    refreshBounds();
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
}

void DynamicsWorld::removeRigidBody(btRigidBody* body) {
    refreshBounds();
    btDiscreteDynamicsWorld::removeRigidBody(body);
}

void DynamicsWorld::rayTest(const btVector3& from, const btVector3& to, RayResultCallback& callback) const {
    refreshBounds();
    btDiscreteDynamicsWorld::rayTest(from, to, callback);
}

void DynamicsWorld::convexSweepTest(const btConvexShape* shape, const btTransform& from, const btTransform& to,
                                    ConvexResultCallback& callback) const {
    refreshBounds();
    btDiscreteDynamicsWorld::convexSweepTest(shape, from, to, callback);
}

void DynamicsWorld::contactTest(btCollisionObject* object, ContactResultCallback& callback) {
    refreshBounds();
    btDiscreteDynamicsWorld::contactTest(object, callback);
}

// This asks the broadphase directly, so the callback gets proxies whose boxes overlap, not shapes
// that do.
void DynamicsWorld::aabbTest(const btVector3& lo, const btVector3& hi, btBroadphaseAabbCallback& callback) const {
    refreshBounds();
    m_broadphasePairCache->aabbTest(lo, hi, callback);
}

PairDispatcher::PairDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
    setNearCallback(&PairDispatcher::nearCallback);
}

void PairDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairCache, const btDispatcherInfo& info,
                                               btDispatcher* dispatcher) {
    btCollisionDispatcher::dispatchAllCollisionPairs(pairCache, info, dispatcher);
    // Raised after the pass, so all pairs of one dispatch share a step number and the next
    // dispatch can recognise the one just before it.
    ++m_step;
}

bool PairDispatcher::movedSinceLastStep(const btCollisionObject& o) const {
    const auto* tag = static_cast<const ObjectTag*>(o.getUserPointer());
    if (!tag) return true;
    // An object can be in many pairs, so the comparison is made once per step and its answer kept.
    // Comparing again for the second pair would use the pose saved a moment ago and wrongly report
    // no movement.
    if (tag->pairStep != m_step) {
        // A gap counts as movement: with m_step at 9 and pairStep at 7, 7 + 1 is not 9, and the
        // object is reported as moved whatever its pose.
        tag->pairMoved = tag->pairStep + 1 != m_step || o.getWorldTransform() != tag->pairPose ||
            o.getCollisionShape() != tag->pairShape;
        tag->pairStep = m_step;
        tag->pairPose = o.getWorldTransform();
        tag->pairShape = o.getCollisionShape();
    }
    return tag->pairMoved;
}

void PairDispatcher::nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                  const btDispatcherInfo& info) {
    auto& self = static_cast<PairDispatcher&>(dispatcher);
    const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // When both sides respond to contact the pair goes straight to Bullet, since the solver needs
    // fresh contacts.
    if (!self.m_leaveStill || (o0->hasContactResponse() && o1->hasContactResponse())) {
        defaultNearCallback(pair, dispatcher, info);
        return;
    }
    // Both sides are looked at every step, so that the next step knows whether they moved.
    const bool moved0 = self.movedSinceLastStep(*o0);
    const bool moved1 = self.movedSinceLastStep(*o1);
    if (!dispatcher.needsCollision(o0, o1)) return;  // left alone this step: it is handled again at the next
    if (pair.m_algorithm && !moved0 && !moved1) {
        auto it = self.m_handled.find(pair.m_algorithm);
        // The pair must have been handled or left alone in the step just before. An entry of 11 at
        // step 12 passes and becomes 12; if needsCollision refused the pair at step 12, the entry
        // is still 11 at step 13 and Bullet handles it in full.
        if (it != self.m_handled.end() && it->second + 1 == self.m_step) {
            it->second = self.m_step;
            ++self.m_leftAlone;
            return;
        }
    }
    defaultNearCallback(pair, dispatcher, info);
    // Recorded after the default callback, because that is what creates the algorithm for a new
    // pair.
    if (pair.m_algorithm) self.m_handled[pair.m_algorithm] = self.m_step;
}

}  // namespace miasto::detail
