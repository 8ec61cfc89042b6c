// The direct capsule-against-box cast checked against Bullet's own convex cast, over many poses
// and motions, and through the same entry the mover's sweeps use.
#include "platform/physics/CapsuleCast.h"

#include "platform/physics/internal/DynamicsWorld.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace miasto::test {
namespace {

// Tolerances against Bullet. Both casts stop at the first advance that ends within kCastStopGap
// of the surface, so a face is met at the same fraction, while at an edge or a corner the two may
// stop one advance apart inside that last millimetre. Bullet's distances are an iterative
// estimate on floats: it was seen to stop up to 5 mm inside a corner or another capsule, and to
// put a touch up to 4 mm off the surfaces (centimetres from a sunk start), where ours is checked
// against the exact gap by itself.
constexpr btScalar kCastGapSlack = 0.0015f;        // how far from touching our stop may be, either way
constexpr btScalar kCastGrazing = 0.002f;          // a pass this close to the surface may be called either way
constexpr btScalar kCastApart = 0.006f;            // metres between the two stops, along the normal
constexpr btScalar kBulletTouchSlack = 0.005f;     // Bullet's touch off the surfaces
constexpr btScalar kCastNormalAgreement = 0.999f;  // cosine between the two normals

struct CastSeen {
    bool hit = false;
    btScalar fraction = 1;
    btVector3 normal{0, 0, 0};
    btVector3 point{0, 0, 0};
};

struct CastRecorder : btCollisionWorld::ConvexResultCallback {
    CastSeen got;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        m_closestHitFraction = r.m_hitFraction;
        got = {true, r.m_hitFraction, r.m_hitNormalLocal, r.m_hitPointLocal};
        return r.m_hitFraction;
    }
};

// A capsule moving without a turn, and what it may meet standing still.
struct CastPair {
    btCapsuleShape capsule;
    std::unique_ptr<btConvexShape> shape;
    btCollisionObject object;
    btTransform from, to;
    CastPair(btScalar radius, btScalar cylinder, std::unique_ptr<btConvexShape> other, const btTransform& pose,
             const btTransform& start, const btVector3& motion)
        : capsule(radius, cylinder),
          shape(std::move(other)),
          from(start),
          to(start.getBasis(), start.getOrigin() + motion) {
        object.setCollisionShape(shape.get());
        object.setWorldTransform(pose);
    }
    CastSeen bullet() {
        CastRecorder r;
        btCollisionWorld::objectQuerySingle(&capsule, from, to, &object, shape.get(), object.getWorldTransform(), r, 0);
        return r.got;
    }
    // Ours, or nothing when the cast leaves the pair to Bullet.
    bool ours(CastSeen& out) {
        CastRecorder r;
        if (!sweepCapsuleSingle(&capsule, from, to, &object, r)) return false;
        out = r.got;
        return true;
    }
    btTransform at(btScalar t) const {
        return btTransform(from.getBasis(), from.getOrigin() + (to.getOrigin() - from.getOrigin()) * t);
    }
    // How far a point lies outside the other shape's inner shape (its surface less the margin).
    btScalar outsideInner(const btVector3& world) const {
        const btVector3 p = object.getWorldTransform().invXform(world);
        switch (shape->getShapeType()) {
            case BOX_SHAPE_PROXYTYPE: {
                const btVector3 e = static_cast<const btBoxShape&>(*shape).getHalfExtentsWithoutMargin();
                btVector3 q = p;
                for (int k = 0; k < 3; ++k) q[k] = std::clamp(p[k], -e[k], e[k]);
                return (p - q).length();
            }
            case CAPSULE_SHAPE_PROXYTYPE: {
                const btScalar h = static_cast<const btCapsuleShape&>(*shape).getHalfHeight();
                return (p - btVector3(0, std::clamp(p.y(), -h, h), 0)).length();
            }
            default: return p.length();
        }
    }
    // The gap between the capsule at a fraction of its motion and the other's surface. The cast's
    // own distance is what is under test: this one searches the capsule's axis by thirds (the
    // distance to a convex shape is convex along a line).
    btScalar gapAt(btScalar t) const {
        const btTransform pose = at(t);
        const btScalar h = capsule.getHalfHeight();
        auto off = [&](btScalar y) { return outsideInner(pose(btVector3(0, y, 0))); };
        btScalar lo = -h, hi = h;
        for (int i = 0; i < 60; ++i) {
            const btScalar m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
            if (off(m1) < off(m2))
                hi = m2;
            else
                lo = m1;
        }
        return std::min({off(-h), off((lo + hi) / 2), off(h)}) - capsule.getMargin() - shape->getMargin();
    }
    // How far a reported touch lies off each surface, with the capsule at the fraction (off the
    // other's only, for a capsule that starts sunk into it).
    btScalar offSurfaces(const CastSeen& h) const {
        const btVector3 p = at(h.fraction).invXform(h.point);
        const btScalar hh = capsule.getHalfHeight();
        const btScalar offCapsule = (p - btVector3(0, std::clamp(p.y(), -hh, hh), 0)).length() - capsule.getMargin();
        const btScalar offOther = std::fabs(outsideInner(h.point) - shape->getMargin());
        return gapAt(h.fraction) < 0 ? offOther : std::max(offOther, std::fabs(offCapsule));
    }
    // The least gap over the whole motion (it is convex in the fraction).
    btScalar leastGap() const {
        btScalar lo = 0, hi = 1;
        for (int i = 0; i < 40; ++i) {
            const btScalar m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
            if (gapAt(m1) < gapAt(m2))
                hi = m2;
            else
                lo = m1;
        }
        return std::min({gapAt(0), gapAt((lo + hi) / 2), gapAt(1)});
    }
};

btQuaternion randomCastTurn(std::mt19937& rng) {
    std::normal_distribution<float> g;
    btQuaternion q(g(rng), g(rng), g(rng), g(rng));
    return q.length2() < 1e-6f ? btQuaternion::getIdentity() : q.normalized();
}

enum class PoseKind { Free, Touching, Inside, ParallelFace, Edge, Corner, Still, Level, Capsule, Upright, Sphere };

const char* poseName(PoseKind k) {
    switch (k) {
        case PoseKind::Free: return "free";
        case PoseKind::Touching: return "touching";
        case PoseKind::Inside: return "inside";
        case PoseKind::ParallelFace: return "parallel face";
        case PoseKind::Edge: return "edge";
        case PoseKind::Corner: return "corner";
        case PoseKind::Still: return "still";
        case PoseKind::Level: return "level box";
        case PoseKind::Capsule: return "capsule";
        case PoseKind::Upright: return "upright capsules";
        case PoseKind::Sphere: return "sphere";
    }
    return "";
}

// A random pair of one kind: a box of random size and turn, and a capsule posed and moving so
// that the kind's feature is what it meets (or nearly meets).
std::unique_ptr<CastPair> makeCastPair(PoseKind kind, std::mt19937& rng) {
    std::uniform_real_distribution<float> u(0, 1);
    auto in = [&](float lo, float hi) { return lo + (hi - lo) * u(rng); };
    auto sign = [&] { return u(rng) < 0.5f ? -1.0f : 1.0f; };
    const btVector3 half(in(0.1f, 4), in(0.1f, 4), in(0.1f, 4));
    btTransform boxPose(kind == PoseKind::Level ? btQuaternion::getIdentity() : randomCastTurn(rng),
                        btVector3(in(-50, 50), in(-5, 5), in(-50, 50)));
    const btScalar radius = in(0.1f, 1), cylinder = in(0, 2);
    // Upright, lying or turned at random, as movers are.
    const float pick = u(rng);
    const btQuaternion turn = pick < 0.4f ? btQuaternion::getIdentity()
        : pick < 0.7f ? btQuaternion(btVector3(0, 1, 0), in(-3, 3)) * btQuaternion(btVector3(1, 0, 0), SIMD_HALF_PI)
                      : randomCastTurn(rng);
    if (kind == PoseKind::Capsule || kind == PoseKind::Upright || kind == PoseKind::Sphere) {
        // Another capsule (upright beside an upright one, as walkers meet), or a ball, aimed at
        // from a few units away, from near touching or from sunk into it.
        const btScalar otherRadius = in(0.1f, 1), otherCylinder = in(0, 2);
        std::unique_ptr<btConvexShape> other;
        if (kind == PoseKind::Sphere)
            other = std::make_unique<btSphereShape>(otherRadius);
        else
            other = std::make_unique<btCapsuleShape>(otherRadius, otherCylinder);
        const btTransform pose(kind == PoseKind::Upright ? btQuaternion::getIdentity() : randomCastTurn(rng),
                               btVector3(in(-50, 50), in(-5, 5), in(-50, 50)));
        const btVector3 dir = btVector3(in(-1, 1), kind == PoseKind::Upright ? 0 : in(-1, 1), in(-1, 1)).normalized();
        const btScalar apart = (radius + otherRadius) * in(0.5f, 1.02f) + in(0, 1) * (u(rng) < 0.5f ? 0 : 3);
        const btVector3 start = pose.getOrigin() + dir * apart + btVector3(0, in(-1, 1), 0) * otherCylinder;
        const btVector3 aim = pose.getOrigin() + btVector3(in(-1, 1), in(-1, 1), in(-1, 1)) * otherRadius;
        btVector3 motion = (aim - start) * in(0.2f, 2);
        if (kind == PoseKind::Upright) motion.setY(u(rng) < 0.5f ? 0 : motion.y());
        return std::make_unique<CastPair>(
            radius, cylinder, std::move(other), pose,
            btTransform(kind == PoseKind::Upright ? btQuaternion::getIdentity() : turn, start), motion);
    }
    const btScalar reach = radius + cylinder / 2 + 0.04f;
    // The feature aimed at, in the box's frame, and a way out of the box from it.
    btVector3 target(0, 0, 0), out(0, 0, 0);
    const int axis = int(in(0, 2.999f));
    switch (kind) {
        case PoseKind::Edge: {
            target = btVector3(sign() * half.x(), sign() * half.y(), sign() * half.z());
            target[axis] = in(-1, 1) * half[axis];
            out = target;
            out[axis] = 0;
            break;
        }
        case PoseKind::Corner: target = out = btVector3(sign() * half.x(), sign() * half.y(), sign() * half.z()); break;
        default: {
            target[axis] = sign() * half[axis];
            for (int k = 0; k < 3; ++k)
                if (k != axis) target[k] = in(-1.2f, 1.2f) * half[k];
            out[axis] = target[axis];
            break;
        }
    }
    out = (out + btVector3(in(-0.3f, 0.3f), in(-0.3f, 0.3f), in(-0.3f, 0.3f)) * out.length()).normalized();
    const btVector3 targetWorld = boxPose(target), outWorld = boxPose.getBasis() * out;
    btVector3 start, motion;
    switch (kind) {
        case PoseKind::Touching:
            // Starting about a gap's width off the surface, moving in, across or away.
            start = targetWorld + outWorld * (reach + in(-0.01f, 0.01f));
            motion = (-outWorld * in(-1, 1) + btVector3(in(-1, 1), in(-1, 1), in(-1, 1))) * in(0, 2);
            break;
        case PoseKind::Inside:
            start = targetWorld + outWorld * in(-0.2f, reach * 0.9f);
            motion = btVector3(in(-1, 1), in(-1, 1), in(-1, 1)) * in(0, 2);
            break;
        case PoseKind::ParallelFace: {
            // A flat capsule above a face, coming straight down or sliding along it.
            btVector3 n(0, 0, 0);
            n[axis] = target[axis] > 0 ? 1 : -1;
            const btVector3 nWorld = boxPose.getBasis() * n;
            btVector3 side(0, 0, 0);
            side[(axis + 1) % 3] = 1;
            const btVector3 sideWorld = boxPose.getBasis() * side;
            const btScalar flatReach = radius + 0.04f;
            start = targetWorld + nWorld * (flatReach + in(0, 1));
            motion = u(rng) < 0.5f ? -nWorld * in(0, 2) : sideWorld * in(-2, 2) - nWorld * in(0, 0.01f);
            // Lay the axis along the face.
            const btQuaternion lay = shortestArcQuat(btVector3(0, 1, 0), sideWorld);
            return std::make_unique<CastPair>(radius, cylinder, std::make_unique<btBoxShape>(half), boxPose,
                                              btTransform(lay, start), motion);
        }
        case PoseKind::Still:
            start = targetWorld + outWorld * (reach + in(-0.5f, 0.5f));
            motion = btVector3(0, 0, 0);
            break;
        default:
            start = targetWorld + outWorld * (reach + in(0, 3));
            motion = (targetWorld - start + btVector3(in(-1, 1), in(-1, 1), in(-1, 1)) * reach * 0.5f) * in(0.2f, 2);
            break;
    }
    return std::make_unique<CastPair>(radius, cylinder, std::make_unique<btBoxShape>(half), boxPose,
                                      btTransform(turn, start), motion);
}

TEST(CapsuleCast, AgreesWithBulletsConvexCast) {
    std::mt19937 rng(2024);
    const PoseKind kinds[] = {PoseKind::Free,    PoseKind::Touching, PoseKind::Inside, PoseKind::ParallelFace,
                              PoseKind::Edge,    PoseKind::Corner,   PoseKind::Still,  PoseKind::Level,
                              PoseKind::Capsule, PoseKind::Upright,  PoseKind::Sphere};
    for (const PoseKind kind : kinds) {
        int answered = 0, hits = 0;
        for (int i = 0; i < 1000; ++i) {
            const auto pair = makeCastPair(kind, rng);
            CastSeen ours;
            if (!pair->ours(ours)) continue;  // left to Bullet: nothing to compare
            ++answered;
            const CastSeen theirs = pair->bullet();
            const std::string what = std::string(poseName(kind)) + " #" + std::to_string(i);
            if (ours.hit != theirs.hit) {
                // Only a pass within a hair of the surface may be called differently.
                EXPECT_LT(pair->leastGap(), kCastGrazing)
                    << what << ": ours " << ours.hit << " Bullet's " << theirs.hit;
                continue;
            }
            if (!ours.hit) continue;
            ++hits;
            // Each stop is a touching pose by the exact measure, and the two are near each other.
            EXPECT_LT(pair->gapAt(ours.fraction), kCastGapSlack) << what;
            EXPECT_LT(pair->gapAt(theirs.fraction), kCastGapSlack) << what;
            if (ours.fraction > 0) {
                EXPECT_GT(pair->gapAt(ours.fraction), -kCastGapSlack) << what;
            }
            const btScalar closing = std::fabs(ours.normal.dot(pair->to.getOrigin() - pair->from.getOrigin()));
            EXPECT_LT(std::fabs(ours.fraction - theirs.fraction) * closing, kCastApart) << what;
            EXPECT_GT(ours.normal.dot(theirs.normal), kCastNormalAgreement) << what;
            // A touch lies on both surfaces; where a flat capsule lies on a face the two may pick
            // different points of the line of touch.
            EXPECT_LT(pair->offSurfaces(ours), kCastGapSlack) << what;
            EXPECT_LT(pair->offSurfaces(theirs), theirs.fraction > 0 ? kBulletTouchSlack : 0.05f) << what;
        }
        // Every kind is settled by the direct cast nearly always, and the hitting kinds hit.
        EXPECT_GT(answered, kind == PoseKind::Inside ? 600 : 950) << poseName(kind);
        if (kind != PoseKind::Still && kind != PoseKind::Touching) {
            EXPECT_GT(hits, 150) << poseName(kind);
        }
    }
}

// What the direct cast does not settle goes back to Bullet untouched, and a hit no nearer than
// the sweep's closest so far is not reported.
TEST(CapsuleCast, LeavesToBulletWhatItDoesNotSettle) {
    btCapsuleShape capsule(0.5f, 1);
    const btQuaternion level = btQuaternion::getIdentity();
    const btTransform high(level, btVector3(0, 3, 0)), low(level, btVector3(0, -3, 0));
    struct Case {
        const char* what;
        btCollisionShape* shape;
        btTransform from, to;
        btScalar closest;
        bool settled, reported;
    };
    btBoxShape box(btVector3(1, 1, 1)), thin(btVector3(1, 0.02f, 1));
    btCylinderShape cylinder(btVector3(1, 1, 1));
    const Case cases[] = {
        {"a box in the way", &box, high, low, 1, true, true},
        {"a box beyond the closest hit so far", &box, high, low, 0.1f, true, false},
        {"a thin slab (its margin shrinks to fit)", &thin, high, low, 1, true, true},
        {"a turn during the sweep", &box, high, btTransform(btQuaternion(btVector3(1, 0, 0), 0.3f), low.getOrigin()), 1,
         false, false},
        {"the axis inside the box", &box, btTransform(level, btVector3(0, 0.5f, 0)), low, 1, false, false},
        {"a cylinder", &cylinder, high, low, 1, false, false},
    };
    for (const Case& c : cases) {
        btCollisionObject object;
        object.setCollisionShape(c.shape);
        CastRecorder r;
        r.m_closestHitFraction = c.closest;
        EXPECT_EQ(sweepCapsuleSingle(&capsule, c.from, c.to, &object, r), c.settled) << c.what;
        EXPECT_EQ(r.got.hit, c.reported) << c.what;
        if (c.reported) {
            // The lower cap meets the top face.
            const btScalar top = static_cast<btBoxShape*>(c.shape)->getHalfExtentsWithMargin().y();
            EXPECT_NEAR(r.got.fraction, (3 - 1 - top) / 6, 1e-4f) << c.what;
            EXPECT_NEAR(r.got.normal.y(), 1, 1e-5f) << c.what;
            EXPECT_NEAR(r.got.point.y(), top, 1e-4f) << c.what;
        }
    }
}

// Tolerances of the depth test. Ours and Bullet's read the same distance between the capsule's
// axis and the other's inner shape, ours exactly and Bullet's for a box as an iterative estimate
// on floats (GJK), which stops short by up to 1.5 % of that distance (seen on deep sinks over
// 3000 random poses); between capsules and balls Bullet's is closed-form too and agrees to
// 0.03 mm. Ours is held to the exact measure; a pair within kContactGrazing of touching may be
// called touching by one and apart by the other.
constexpr btScalar kContactDepthSlack = 0.0002f;  // metres between ours and the exact depth
constexpr btScalar kBulletDepthShare = 0.02f;     // Bullet's further share of the inner distance
constexpr btScalar kContactGrazing = 0.0002f;     // a pair this close to touching may be called either way
constexpr btScalar kContactNormalAgreement = 0.9995f;

struct ContactSeen {
    btScalar distance = 0;
    btVector3 normal{0, 0, 0};
    btVector3 point{0, 0, 0};
    const btCollisionObject* other = nullptr;
};

// Every point a contact test reports, in order, with the normal turned to push the capsule out.
struct ContactRecorder : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* capsule = nullptr;
    std::vector<ContactSeen> seen;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        const bool capsuleFirst = w0->getCollisionObject() == capsule;
        seen.push_back({cp.getDistance(), capsuleFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB,
                        capsuleFirst ? cp.m_positionWorldOnB : cp.m_positionWorldOnA,
                        capsuleFirst ? w1->getCollisionObject() : w0->getCollisionObject()});
        return 0;
    }
    // The deepest point, as the mover takes it (the first of equals).
    const ContactSeen* deepest() const {
        const ContactSeen* d = nullptr;
        for (const ContactSeen& s : seen)
            if (!d || s.distance < d->distance) d = &s;
        return d;
    }
};

struct BulletWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
};

// A capsule posed at random near a box (any size, thin slabs included, any turn), a capsule or a
// ball: apart, grazing, sunk in a little or deeply.
std::unique_ptr<CastPair> makeContactPair(int kind, std::mt19937& rng) {
    std::uniform_real_distribution<float> u(0, 1);
    auto in = [&](float lo, float hi) { return lo + (hi - lo) * u(rng); };
    const btScalar radius = in(0.1f, 1), cylinder = in(0, 2);
    const float pick = u(rng);
    const btQuaternion turn = pick < 0.4f ? btQuaternion::getIdentity()
        : pick < 0.7f ? btQuaternion(btVector3(0, 1, 0), in(-3, 3)) * btQuaternion(btVector3(1, 0, 0), SIMD_HALF_PI)
                      : randomCastTurn(rng);
    std::unique_ptr<btConvexShape> other;
    btVector3 bounds;
    if (kind == 0) {
        const btVector3 half(in(0.1f, 4), u(rng) < 0.15f ? in(0.01f, 0.05f) : in(0.1f, 4), in(0.1f, 4));
        other = std::make_unique<btBoxShape>(half);
        bounds = half;
    } else {
        const btScalar r = in(0.1f, 1), h = kind == 1 ? in(0, 2) : 0;
        if (kind == 1)
            other = std::make_unique<btCapsuleShape>(r, h);
        else
            other = std::make_unique<btSphereShape>(r);
        bounds = btVector3(r, r + h / 2, r);
    }
    const btTransform pose(u(rng) < 0.3f ? btQuaternion::getIdentity() : randomCastTurn(rng),
                           btVector3(in(-50, 50), in(-5, 5), in(-50, 50)));
    // The capsule's centre somewhere about the other's bounds, grown by the capsule's reach.
    const btVector3 reach = bounds + btVector3(1, 1, 1) * (radius + cylinder / 2) * in(0.5f, 1.15f);
    const btVector3 at(in(-1, 1) * reach.x(), in(-1, 1) * reach.y(), in(-1, 1) * reach.z());
    return std::make_unique<CastPair>(radius, cylinder, std::move(other), pose, btTransform(turn, pose(at)),
                                      btVector3(0, 0, 0));
}

// The capsule's depth in a box, a capsule or a ball against Bullet's contact test and against an
// exact measure, over random poses: the depth, the normal that pushes it out (pushed along it by
// the depth, the capsule just touches) and the point on the other's surface.
TEST(CapsuleContact, AgreesWithBulletsContactTest) {
    std::mt19937 rng(11);
    BulletWorld bullet;
    const char* names[] = {"box", "capsule", "sphere"};
    for (int kind = 0; kind < 3; ++kind) {
        int answered = 0, sunk = 0, failures = 0;
        constexpr int kPairs = 3000;
        for (int i = 0; i < kPairs && failures < 10; ++i) {
            std::unique_ptr<CastPair> pair = makeContactPair(kind, rng);
            btCollisionObject capsule;
            capsule.setCollisionShape(&pair->capsule);
            capsule.setWorldTransform(pair->from);
            ContactRecorder theirs, ours;
            theirs.capsule = ours.capsule = &capsule;
            bullet.world.contactPairTest(&capsule, &pair->object, theirs);
            const btScalar exact = pair->gapAt(0);
            const btScalar inner = exact + pair->capsule.getMargin() + pair->shape->getMargin();
            const std::string where =
                std::string(names[kind]) + " pair " + std::to_string(i) + ", exact gap " + std::to_string(exact);
            if (!contactCapsuleSingle(&capsule, &pair->object, ours)) {
                // Left to Bullet only where the axis is within a millimetre of the inner shape.
                if (inner > 0.0011f) {
                    ADD_FAILURE() << where << ": left to Bullet at an inner gap of " << inner;
                    ++failures;
                }
                continue;
            }
            ++answered;
            const ContactSeen* mine = ours.deepest();
            const ContactSeen* bullets = theirs.deepest();
            if (bullets && bullets->distance > 0) bullets = nullptr;  // a point apart: the mover skips it
            if (inner < 0.0009f || ours.seen.size() > 1) {
                ADD_FAILURE() << where << ": answered with the axis " << inner << " from the inner shape, "
                              << ours.seen.size() << " points";
                ++failures;
                continue;
            }
            if (std::fabs(exact) > kContactGrazing && (mine != nullptr) != (exact <= 0)) {
                ADD_FAILURE() << where << ": ours says " << (mine ? "sunk" : "apart");
                ++failures;
                continue;
            }
            if (std::fabs(exact) > kContactGrazing && (bullets != nullptr) != (exact <= 0)) {
                ADD_FAILURE() << where << ": Bullet says " << (bullets ? "sunk" : "apart");
                ++failures;
                continue;
            }
            if (!mine) continue;
            ++sunk;
            EXPECT_EQ(mine->other, &pair->object);
            const btScalar off = std::fabs(mine->distance - exact);
            // Pushed out along our normal by our depth, the capsule just touches.
            pair->from.setOrigin(pair->from.getOrigin() - mine->normal * mine->distance);
            const btScalar after = pair->gapAt(0);
            const btScalar onSurface = std::fabs(pair->outsideInner(mine->point) - pair->shape->getMargin());
            bool bad = off > kContactDepthSlack || std::fabs(after) > kContactDepthSlack ||
                onSurface > kContactDepthSlack || std::fabs(mine->normal.length() - 1) > 1e-5f;
            if (bullets) {
                bad = bad ||
                    std::fabs(mine->distance - bullets->distance) > kContactDepthSlack + kBulletDepthShare * inner ||
                    mine->normal.dot(bullets->normal) < kContactNormalAgreement;
            }
            if (bad) {
                ADD_FAILURE() << where << ": ours " << mine->distance << " off the exact by " << off
                              << ", pushed out the gap is " << after << ", the point is " << onSurface
                              << " off the surface; Bullet's "
                              << (bullets ? std::to_string(bullets->distance) + ", normals' cosine " +
                                          std::to_string(mine->normal.dot(bullets->normal))
                                          : std::string("none"));
                ++failures;
            }
        }
        // Most pairs are settled here, and enough of them sunk in to mean something.
        EXPECT_GT(answered, kPairs * 6 / 10) << names[kind];
        EXPECT_GT(sunk, kPairs / 4) << names[kind];
    }
}

// The whole walk gives what Bullet's contact test gives: the same others, in the same order, the
// same depths and normals, with what it does not settle (a cylinder, a box with the capsule's axis
// inside it) still through Bullet.
TEST(CapsuleContact, WalkMatchesBulletsContactTest) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    detail::DynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    btBoxShape box(btVector3(2, 0.5f, 2)), deep(btVector3(0.5f, 3, 0.5f));
    btCapsuleShape post(0.3f, 1.5f);
    btSphereShape ball(0.5f);
    btCylinderShape drum(btVector3(0.5f, 1, 0.5f));
    const std::pair<btCollisionShape*, btVector3> placed[] = {{&box, {0, -0.45f, 0}},       {&post, {0.6f, 1, 0}},
                                                              {&ball, {-0.5f, 1.5f, 0.4f}}, {&drum, {0, 1, -0.7f}},
                                                              {&deep, {-0.2f, 0.5f, 0}},    {&box, {8, 0, 0}}};
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    for (const auto& [shape, at] : placed) {
        objects.push_back(std::make_unique<btCollisionObject>());
        objects.back()->setCollisionShape(shape);
        objects.back()->setWorldTransform(btTransform(btQuaternion(btVector3(0, 1, 0), 0.4f), at));
        world.addCollisionObject(objects.back().get());
    }
    btCapsuleShape walker(0.35f, 1.1f);
    btCollisionObject capsule;
    capsule.setCollisionShape(&walker);
    capsule.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.9f, 0)));
    world.addCollisionObject(&capsule);
    ContactRecorder theirs, ours;
    theirs.capsule = ours.capsule = &capsule;
    world.contactTest(&capsule, theirs);
    contactTestWithCapsuleContacts(world, &capsule, ours);
    // Bullet also hands on points a little apart; the walk only those touching or sunk.
    std::vector<ContactSeen> touching;
    for (const ContactSeen& s : theirs.seen)
        if (s.distance <= 0) touching.push_back(s);
    ASSERT_EQ(touching.size(), 5u);  // all but the far box
    ASSERT_EQ(ours.seen.size(), touching.size());
    for (size_t k = 0; k < touching.size(); ++k) {
        EXPECT_EQ(ours.seen[k].other, touching[k].other) << k;
        EXPECT_NEAR(ours.seen[k].distance, touching[k].distance, kContactDepthSlack) << k;
        EXPECT_GT(ours.seen[k].normal.dot(touching[k].normal), kContactNormalAgreement) << k;
    }
    // Only the cylinder and the box the axis runs through went to Bullet, and Bullet's own
    // answers came back unchanged.
    for (size_t k = 0; k < touching.size(); ++k) {
        const btCollisionShape* shape = touching[k].other->getCollisionShape();
        if (shape == &drum || shape == &deep) {
            EXPECT_EQ(ours.seen[k].distance, touching[k].distance) << k;
            EXPECT_EQ(ours.seen[k].normal, touching[k].normal) << k;
        }
    }
}

}  // namespace
}  // namespace miasto::test
