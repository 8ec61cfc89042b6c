// A capsule swept along a straight line against a box (or a capsule, or a sphere), worked out directly instead of through
// Bullet's general convex cast. Both shapes are read as Bullet holds them: the capsule is a sphere
// of its radius swept round its axis segment, and the box is its inner box (the half extents less
// the collision margin) grown by the margin, so its edges and corners are rounded.
//
// The cast advances the capsule as Bullet's convex cast does (each step covers the gap left
// along the normal, which never passes the surface on a convex pair), with the exact distance
// between the axis segment and the inner box in place of an iterative estimate, and it stops at
// the same gap: the first step that ends within kCastStopGap of the surface is the hit. A face is
// reached in one step, an edge or a corner in a few.
#pragma once

#include <LinearMath/btTransform.h>

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

namespace miasto {

namespace detail {
class DynamicsWorld;
}

// The gap at which a cast counts as touching, the same as Bullet's convex cast.
inline constexpr btScalar kCastStopGap = btScalar(0.001);

struct CastHit {
    btScalar fraction = 1;      // of the motion
    btVector3 normal{0, 0, 0};  // unit, world, from the box towards the capsule
    btVector3 point{0, 0, 0};   // on the box's rounded surface, world
};

enum class CastAnswer {
    Miss,
    Hit,
    Unknown,  // a case this cast does not settle (the axis inside the inner box, a box thinner
              // than its margin, an advance that does not settle): ask Bullet
};

struct CapsuleShape {
    btVector3 center;    // world
    btVector3 halfAxis;  // world, from the centre to one end of the axis segment
    btScalar radius = 0;
};

struct BoxShape {
    btTransform pose;  // world
    btVector3 inner;   // half extents of the inner box
    btScalar margin = 0;
};

// The first contact of the capsule moving by motion (over the fraction 0..1) with the box, or with
// another capsule standing still (a sphere is a capsule of no length).
CastAnswer castCapsuleBox(const CapsuleShape& capsule, const btVector3& motion, const BoxShape& box, CastHit& hit);
CastAnswer castCapsuleCapsule(const CapsuleShape& capsule, const btVector3& motion, const CapsuleShape& other,
                              CastHit& hit);

// One candidate of a sweep, as btCollisionWorld::objectQuerySingle takes it: when the pair is a
// capsule moving without a turn against a box, a capsule or a sphere, the casts above answer and a hit nearer than the
// callback's closest goes to it; returns false when the pair is left to Bullet.
bool sweepCapsuleSingle(const btConvexShape* cast, const btTransform& from, const btTransform& to,
                        const btCollisionObject* object, btCollisionWorld::ConvexResultCallback& result);

// How deep a capsule sinks into a box, a capsule or a sphere standing where they are, worked out
// directly from the same exact distance between the capsule's axis and the other's inner shape:
// the one point btCollisionWorld::contactPairTest reports for such a pair, with Bullet's
// distance (negative when sunk in, margins counted), its normal on the other (pointing from the
// other towards the capsule) and its point on the other's surface. Only a point no further
// apart than the callback's closest-distance threshold is reported. Returns false when the pair
// is left to Bullet: other shapes, and the axis within a millimetre of the other's inner shape,
// where Bullet works the depth out by expanding polytopes.
bool contactCapsuleSingle(const btCollisionObject* capsule, const btCollisionObject* object,
                          btCollisionWorld::ContactResultCallback& result);

// btCollisionWorld::contactTest, with each candidate through contactCapsuleSingle first: the same
// broadphase walk over the object's bounds, the same candidates in the same order.
void contactTestWithCapsuleContacts(detail::DynamicsWorld& world, btCollisionObject* object,
                                    btCollisionWorld::ContactResultCallback& result);

// btCollisionWorld::convexSweepTest, with each candidate through sweepCapsuleSingle first: the
// same broadphase walk (the cast's ray widened by the shape's bounds), the same candidates in the
// same order, the same early stop at a hit at the very start.
void convexSweepWithCapsuleCasts(detail::DynamicsWorld& world, const btConvexShape* cast, const btTransform& from,
                                 const btTransform& to, btCollisionWorld::ConvexResultCallback& result);

}  // namespace miasto
