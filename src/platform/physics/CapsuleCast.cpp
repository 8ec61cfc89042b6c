#include "platform/physics/CapsuleCast.h"

#include "platform/physics/internal/DynamicsWorld.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <LinearMath/btTransformUtil.h>

#include <algorithm>
#include <cmath>

namespace miasto {

namespace {

constexpr int kMaxSteps = 64;  // as many as Bullet's cast takes before it gives up

// Half the slope of the squared distance from a + s·w to the box [-e, e], at s.
btScalar slopeAt(const btVector3& a, const btVector3& w, const btVector3& e, btScalar s) {
    btScalar g = 0;
    for (int k = 0; k < 3; ++k) {
        const btScalar x = a[k] + s * w[k];
        if (x > e[k])
            g += w[k] * (x - e[k]);
        else if (x < -e[k])
            g += w[k] * (x + e[k]);
    }
    return g;
}

// The first point of the segment a + s·w (s in 0..1) where the slope of the squared distance to
// the box [-e, e] reaches target; with a target of 0, the point nearest to the box. The squared
// distance is a sum of one-sided squares, convex and piecewise quadratic in s with its breaks
// where the segment crosses a face plane; its slope rises piecewise linearly, so where it meets
// the target is found exactly between the two breaks it lies between.
btScalar firstSlopeAtLeast(const btVector3& a, const btVector3& w, const btVector3& e, btScalar target) {
    const btScalar g0 = slopeAt(a, w, e, 0);
    if (g0 >= target) return 0;
    const btScalar g1 = slopeAt(a, w, e, 1);
    if (g1 < target) return 1;
    btScalar breaks[6];
    int n = 0;
    for (int k = 0; k < 3; ++k) {
        if (w[k] == btScalar(0)) continue;
        for (const btScalar face : {e[k], -e[k]}) {
            const btScalar s = (face - a[k]) / w[k];
            if (!(s > 0 && s < 1)) continue;
            int at = n++;
            for (; at > 0 && breaks[at - 1] > s; --at) breaks[at] = breaks[at - 1];
            breaks[at] = s;
        }
    }
    btScalar lo = 0, glo = g0, hi = 1, ghi = g1;
    for (int i = 0; i < n; ++i) {
        const btScalar g = slopeAt(a, w, e, breaks[i]);
        if (g >= target) {
            hi = breaks[i];
            ghi = g;
            break;
        }
        lo = breaks[i];
        glo = g;
    }
    return std::clamp(lo + (target - glo) * (hi - lo) / (ghi - glo), lo, hi);
}

// Where a touch of the segment a + s·w on the box is reported: the middle of the stretch of the
// segment lying (to a tenth of a millimetre over its length) as near as its nearest point, so a
// capsule lying flat on a face touches it under its middle, not at whichever end.
btScalar touchOnSegment(const btVector3& a, const btVector3& w, const btVector3& e, btScalar dist) {
    const btScalar flat = dist * btScalar(1e-4);
    const btScalar first = firstSlopeAtLeast(a, w, e, -flat);
    const btScalar last = 1 - firstSlopeAtLeast(a + w, -w, e, -flat);
    return last > first ? (first + last) / 2 : first;
}

// Advances a capsule's axis from a to a + w moving by d towards another convex shape, given the
// nearest pair of points (on the axis, on the other's inner shape) for the axis starting at a
// point, until the gap between them less reach is within the stop gap.
template <class NearestFn> CastAnswer advance(const btVector3& a, const btVector3& d, btScalar reach, NearestFn nearest,
                                              btScalar& lambda, btVector3& normal, btVector3& onOther) {
    lambda = 0;
    for (int step = 0; step < kMaxSteps; ++step) {
        btVector3 onAxis;
        nearest(a + d * lambda, onAxis, onOther);
        const btVector3 apart = onAxis - onOther;
        const btScalar dist = apart.length();
        if (dist < btScalar(1e-5)) return CastAnswer::Unknown;  // the inner shapes meet
        normal = apart / dist;
        const btScalar gap = dist - reach;
        const btScalar closing = -d.dot(normal);
        if (step == 0 && closing <= SIMD_EPSILON) return CastAnswer::Miss;
        if (gap <= kCastStopGap) return CastAnswer::Hit;
        // Moving away from the nearest point or along it: on a convex pair it never comes nearer.
        if (closing <= SIMD_EPSILON) return CastAnswer::Miss;
        const btScalar next = lambda + gap / closing;
        if (next > 1 || next <= lambda) return CastAnswer::Miss;
        lambda = next;
    }
    return CastAnswer::Unknown;
}

// The nearest points of the segments p + s·u and q + t·v (s, t in 0..1). Parallel segments
// that overlap along their length are nearest all along the overlap: the middle of it is taken.
void nearestOfSegments(const btVector3& p, const btVector3& u, const btVector3& q, const btVector3& v,
                       btVector3& onFirst, btVector3& onSecond) {
    const btVector3 r = p - q;
    const btScalar a = u.dot(u), e = v.dot(v), f = v.dot(r);
    constexpr btScalar tiny = btScalar(1e-12);
    btScalar s = 0, t = 0;
    if (a <= tiny && e <= tiny) {
    } else if (a <= tiny) {
        t = std::clamp(f / e, btScalar(0), btScalar(1));
    } else {
        const btScalar c = u.dot(r);
        if (e <= tiny) {
            s = std::clamp(-c / a, btScalar(0), btScalar(1));
        } else {
            const btScalar b = u.dot(v);
            const btScalar cross = u.cross(v).length2();  // a·e - b·b, without its cancellation
            if (cross > btScalar(1e-10) * a * e) {
                s = std::clamp((b * f - c * e) / cross, btScalar(0), btScalar(1));
            } else {
                // Parallel: the stretch of the first that lies beside the second.
                const btScalar s0 = -c / a, s1 = (b - c) / a;
                const btScalar lo = std::max(std::min(s0, s1), btScalar(0)),
                               hi = std::min(std::max(s0, s1), btScalar(1));
                s = lo <= hi ? (lo + hi) / 2 : std::clamp(s0, btScalar(0), btScalar(1));
            }
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, btScalar(0), btScalar(1));
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, btScalar(0), btScalar(1));
            }
        }
    }
    onFirst = p + u * s;
    onSecond = q + v * t;
}
}  // namespace

CastAnswer castCapsuleBox(const CapsuleShape& capsule, const btVector3& motion, const BoxShape& box, CastHit& hit) {
    const btVector3& e = box.inner;
    if (!(e.x() > 0 && e.y() > 0 && e.z() > 0)) return CastAnswer::Unknown;
    // In the box's frame: the axis runs from a to a + w and moves by d.
    const btMatrix3x3& basis = box.pose.getBasis();
    const btVector3 a = box.pose.invXform(capsule.center - capsule.halfAxis);
    const btVector3 w = (capsule.halfAxis * btScalar(2)) * basis;
    const btVector3 d = motion * basis;
    auto clampToBox = [&](const btVector3& p) {
        return btVector3(std::clamp(p.x(), -e.x(), e.x()), std::clamp(p.y(), -e.y(), e.y()),
                         std::clamp(p.z(), -e.z(), e.z()));
    };
    auto nearest = [&](const btVector3& from, btVector3& onAxis, btVector3& onBox) {
        onAxis = from + w * firstSlopeAtLeast(from, w, e, 0);
        onBox = clampToBox(onAxis);
    };
    btVector3 n, onBox;
    const CastAnswer answer = advance(a, d, capsule.radius + box.margin, nearest, hit.fraction, n, onBox);
    if (answer == CastAnswer::Hit) {
        const btVector3 from = a + d * hit.fraction;
        const btScalar dist = (from + w * firstSlopeAtLeast(from, w, e, 0) - onBox).length();
        onBox = clampToBox(from + w * touchOnSegment(from, w, e, dist));
        hit.normal = basis * n;
        hit.point = box.pose(onBox + n * box.margin);
    }
    return answer;
}

CastAnswer castCapsuleCapsule(const CapsuleShape& capsule, const btVector3& motion, const CapsuleShape& other,
                              CastHit& hit) {
    // About the other's centre, where floats are finest.
    const btVector3 a = capsule.center - capsule.halfAxis - other.center;
    const btVector3 w = capsule.halfAxis * btScalar(2);
    const btVector3 q = -other.halfAxis, v = other.halfAxis * btScalar(2);
    auto nearest = [&](const btVector3& from, btVector3& onAxis, btVector3& onOther) {
        nearestOfSegments(from, w, q, v, onAxis, onOther);
    };
    btVector3 n, onOther;
    const CastAnswer answer = advance(a, motion, capsule.radius + other.radius, nearest, hit.fraction, n, onOther);
    if (answer == CastAnswer::Hit) {
        hit.normal = n;
        hit.point = other.center + onOther + n * other.radius;
    }
    return answer;
}

namespace {

CapsuleShape posed(const btCapsuleShape& shape, const btTransform& pose) {
    CapsuleShape c;
    c.center = pose.getOrigin();
    btVector3 axis(0, 0, 0);
    axis[shape.getUpAxis()] = shape.getHalfHeight();
    c.halfAxis = pose.getBasis() * axis;
    c.radius = shape.getMargin();  // a capsule's whole radius is its margin
    return c;
}

BoxShape posedBox(const btBoxShape& shape, const btTransform& pose) {
    BoxShape box;
    box.pose = pose;
    box.inner = shape.getHalfExtentsWithoutMargin();
    box.margin = shape.getMargin();
    return box;
}

// A ball is a capsule with no length; its radius is its margin too.
CapsuleShape posedBall(const btCollisionShape& shape, const btTransform& pose) {
    CapsuleShape ball;
    ball.center = pose.getOrigin();
    ball.halfAxis.setZero();
    ball.radius = shape.getMargin();
    return ball;
}

}  // namespace

bool sweepCapsuleSingle(const btConvexShape* cast, const btTransform& from, const btTransform& to,
                        const btCollisionObject* object, btCollisionWorld::ConvexResultCallback& result) {
    if (cast->getShapeType() != CAPSULE_SHAPE_PROXYTYPE || !(from.getBasis() == to.getBasis())) return false;
    const CapsuleShape capsule = posed(*static_cast<const btCapsuleShape*>(cast), from);
    const btVector3 motion = to.getOrigin() - from.getOrigin();
    const btCollisionShape* other = object->getCollisionShape();
    const btTransform& pose = object->getWorldTransform();
    CastHit hit;
    CastAnswer answer = CastAnswer::Unknown;
    switch (other->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            answer = castCapsuleBox(capsule, motion, posedBox(*static_cast<const btBoxShape*>(other), pose), hit);
            break;
        case CAPSULE_SHAPE_PROXYTYPE:
            answer = castCapsuleCapsule(capsule, motion, posed(*static_cast<const btCapsuleShape*>(other), pose), hit);
            break;
        case SPHERE_SHAPE_PROXYTYPE: answer = castCapsuleCapsule(capsule, motion, posedBall(*other, pose), hit); break;
        default: return false;
    }
    switch (answer) {
        case CastAnswer::Unknown: return false;
        case CastAnswer::Miss: return true;
        case CastAnswer::Hit: break;
    }
    if (hit.fraction < result.m_closestHitFraction) {
        btCollisionWorld::LocalConvexResult local(object, nullptr, hit.normal, hit.point, hit.fraction);
        result.addSingleResult(local, true);
    }
    return true;
}

void convexSweepWithCapsuleCasts(detail::DynamicsWorld& world, const btConvexShape* cast, const btTransform& from,
                                 const btTransform& to, btCollisionWorld::ConvexResultCallback& result) {
    // The shape's bounds about its centre, with what a turn during the sweep would add.
    btVector3 linear, angular;
    btTransformUtil::calculateVelocity(from, to, 1.0f, linear, angular);
    btTransform rotation;
    rotation.setIdentity();
    rotation.setRotation(from.getRotation());
    btVector3 lo, hi;
    cast->calculateTemporalAabb(rotation, btVector3(0, 0, 0), angular, 1.0f, lo, hi);

    struct Walk : btBroadphaseRayCallback {
        const btConvexShape* shape = nullptr;
        const btTransform* from = nullptr;
        const btTransform* to = nullptr;
        btCollisionWorld::ConvexResultCallback* result = nullptr;
        bool process(const btBroadphaseProxy* proxy) override {
            if (result->m_closestHitFraction == btScalar(0)) return false;  // nothing comes nearer
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (!result->needsCollision(o->getBroadphaseHandle())) return true;
            if (!sweepCapsuleSingle(shape, *from, *to, o, *result))
                btCollisionWorld::objectQuerySingle(shape, *from, *to, o, o->getCollisionShape(),
                                                    o->getWorldTransform(), *result, btScalar(0));
            return true;
        }
    } walk;
    walk.shape = cast;
    walk.from = &from;
    walk.to = &to;
    walk.result = &result;
    const btVector3 along = to.getOrigin() - from.getOrigin();
    const btVector3 dir = along.fuzzyZero() ? btVector3(0, 0, 0) : along.normalized();
    for (int k = 0; k < 3; ++k) {
        walk.m_rayDirectionInverse[k] = dir[k] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / dir[k];
        walk.m_signs[k] = walk.m_rayDirectionInverse[k] < btScalar(0.0);
    }
    walk.m_lambda_max = dir.dot(along);
    world.refreshBounds();
    world.getBroadphase()->rayTest(from.getOrigin(), to.getOrigin(), walk, lo, hi);
}

namespace {

// Below this gap between the capsule's axis and the other's inner shape the pair is left to
// Bullet, which then expands polytopes for the depth rather than reading it off the distance.
constexpr btScalar kInnerShapesMeet = btScalar(0.001);

struct Contact {
    btScalar distance = 0;      // negative when sunk in
    btVector3 normal{0, 0, 0};  // unit, world, from the other towards the capsule
    btVector3 point{0, 0, 0};   // on the other's surface, world
};

bool capsuleBoxContact(const CapsuleShape& capsule, const BoxShape& box, Contact& contact) {
    const btVector3& e = box.inner;
    if (!(e.x() > 0 && e.y() > 0 && e.z() > 0)) return false;
    const btMatrix3x3& basis = box.pose.getBasis();
    const btVector3 a = box.pose.invXform(capsule.center - capsule.halfAxis);
    const btVector3 w = (capsule.halfAxis * btScalar(2)) * basis;
    const btVector3 onAxis = a + w * firstSlopeAtLeast(a, w, e, 0);
    const btVector3 onBox(std::clamp(onAxis.x(), -e.x(), e.x()), std::clamp(onAxis.y(), -e.y(), e.y()),
                          std::clamp(onAxis.z(), -e.z(), e.z()));
    const btVector3 apart = onAxis - onBox;
    const btScalar dist = apart.length();
    if (dist < kInnerShapesMeet) return false;
    const btVector3 n = apart / dist;
    contact.distance = dist - capsule.radius - box.margin;
    contact.normal = basis * n;
    contact.point = box.pose(onBox + n * box.margin);
    return true;
}

bool capsuleCapsuleContact(const CapsuleShape& capsule, const CapsuleShape& other, Contact& contact) {
    // About the other's centre, where floats are finest.
    btVector3 onAxis, onOther;
    nearestOfSegments(capsule.center - capsule.halfAxis - other.center, capsule.halfAxis * btScalar(2), -other.halfAxis,
                      other.halfAxis * btScalar(2), onAxis, onOther);
    const btVector3 apart = onAxis - onOther;
    const btScalar dist = apart.length();
    if (dist < kInnerShapesMeet) return false;
    contact.normal = apart / dist;
    contact.distance = dist - capsule.radius - other.radius;
    contact.point = other.center + onOther + contact.normal * other.radius;
    return true;
}

}  // namespace

bool contactCapsuleSingle(const btCollisionObject* capsule, const btCollisionObject* object,
                          btCollisionWorld::ContactResultCallback& result) {
    const btCollisionShape* own = capsule->getCollisionShape();
    if (own->getShapeType() != CAPSULE_SHAPE_PROXYTYPE) return false;
    const CapsuleShape axis = posed(*static_cast<const btCapsuleShape*>(own), capsule->getWorldTransform());
    const btCollisionShape* other = object->getCollisionShape();
    const btTransform& pose = object->getWorldTransform();
    Contact contact;
    switch (other->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            if (!capsuleBoxContact(axis, posedBox(*static_cast<const btBoxShape*>(other), pose), contact)) return false;
            break;
        case CAPSULE_SHAPE_PROXYTYPE:
            if (!capsuleCapsuleContact(axis, posed(*static_cast<const btCapsuleShape*>(other), pose), contact))
                return false;
            break;
        case SPHERE_SHAPE_PROXYTYPE:
            if (!capsuleCapsuleContact(axis, posedBall(*other, pose), contact)) return false;
            break;
        default: return false;
    }
    if (contact.distance > result.m_closestDistanceThreshold) return true;
    // As Bullet hands a pair's point on: the capsule first, the point on it the one on the other
    // pushed back along the normal by the distance.
    const btVector3 onCapsule = contact.point + contact.normal * contact.distance;
    btManifoldPoint cp(capsule->getWorldTransform().invXform(onCapsule), pose.invXform(contact.point), contact.normal,
                       contact.distance);
    cp.m_positionWorldOnA = onCapsule;
    cp.m_positionWorldOnB = contact.point;
    const btCollisionObjectWrapper w0(nullptr, own, capsule, capsule->getWorldTransform(), -1, -1);
    const btCollisionObjectWrapper w1(nullptr, other, object, pose, -1, -1);
    result.addSingleResult(cp, &w0, -1, -1, &w1, -1, -1);
    return true;
}

void contactTestWithCapsuleContacts(detail::DynamicsWorld& world, btCollisionObject* object,
                                    btCollisionWorld::ContactResultCallback& result) {
    struct Walk : btBroadphaseAabbCallback {
        detail::DynamicsWorld* world = nullptr;
        btCollisionObject* object = nullptr;
        btCollisionWorld::ContactResultCallback* result = nullptr;
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (o == object || !result->needsCollision(o->getBroadphaseHandle())) return true;
            if (!contactCapsuleSingle(object, o, *result)) world->contactPairTest(object, o, *result);
            return true;
        }
    } walk;
    walk.world = &world;
    walk.object = object;
    walk.result = &result;
    btVector3 lo, hi;
    object->getCollisionShape()->getAabb(object->getWorldTransform(), lo, hi);
    world.aabbTest(lo, hi, walk);
}

}  // namespace miasto
