// A move runs three passes of collide-and-slide: up (the asked rise plus a lift of the step
// offset), sideways, then down (the asked fall plus the lift back). Each sweep reaches a skin
// width further than the motion, so a surface within the skin counts as touched and the capsule
// stops a skin width short of it. A sideways hit is a wall when it is steeper than the slope
// limit or when it is the edge of a ledge (which the lift did not clear, so it is higher than
// the step offset). A lifted move that lands on a too-steep slope above its start is done again
// without the lift, so steps cannot climb what sliding may not.
#include "platform/physics/CharacterMover.h"

#include "platform/physics/CapsuleCast.h"
#include "platform/physics/internal/QueryCallbacks.h"
#include "platform/physics/internal/WorldImpl.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace miasto {

using namespace detail;

namespace {
constexpr int kRecoveryIterations = 3;
constexpr float kLedgeProbe = 0.02f;  // how far short of a contact the ground is probed
constexpr float kReach = 0.002f;      // a surface exactly a skin width away still counts as touched

Vec3 horizontal(Vec3 v) { return {v.x, 0, v.z}; }
}  // namespace

CharacterMover::CharacterMover(PhysicsWorld::Impl& world, MoverId id, ColliderId collider, const MoverDesc& desc)
    : m_world(&world),
      m_id(id),
      m_collider(collider),
      m_desc(desc),
      m_position(desc.position),
      m_rotation(desc.rotation) {
    m_desc.radius = std::max(m_desc.radius, 1e-4f);
    m_desc.skinWidth = std::max(m_desc.skinWidth, 0.0f);
    m_desc.stepOffset = std::max(m_desc.stepOffset, 0.0f);
    setHeading(desc.rotation);
}

Vec3 CharacterMover::capsuleCenter(Vec3 origin) const { return origin + m_rotation * m_desc.center; }

void CharacterMover::setHeading(const Quat& rotation) {
    Quat turn;
    const Vec3 forward = rotation * Vec3{0, 0, 1};
    if ((m_desc.direction == 0 || m_desc.direction == 2) && horizontal(forward).sqrLength() > 1e-12f)
        turn = Quat::angleAxis(std::atan2(forward.x, forward.z) * kRad2Deg, Vec3::up());
    if (turn.x == m_shapeTurn.x && turn.y == m_shapeTurn.y && turn.z == m_shapeTurn.z && turn.w == m_shapeTurn.w)
        return;
    m_shapeTurn = turn;
    m_cleanStart = false;
    syncObject();
}

QueryFilter CharacterMover::blockers() const {
    QueryFilter f;
    f.layerMask = m_world->matrix.row(m_desc.layer);
    f.includeTriggers = false;
    f.ignoreBodies = std::span<const BodyId>(&m_desc.body, m_desc.body ? 1 : 0);
    f.ignoreColliders = std::span<const ColliderId>(&m_collider, 1);
    return f;
}

// What the broadphase holds near one move's whole reach (its up, side and down passes and a skin
// beyond), gathered in one look at the tree, in the order a walk of the whole tree meets them.
// A query of the move that lies inside the gathered box tests only these, with the walk's own
// bounds test per leaf and in its order, so it meets the same objects in the same order; a query
// reaching outside the box walks the tree as usual.
struct CharacterMover::Reach {
    btVector3 lo, hi;                                 // the gathered box
    btVector3 shapeLo, shapeHi;                       // the capsule's box about its centre, which widens a sweep's ray
    std::vector<const btDbvtProxy*>* near = nullptr;  // those the move's filter lets through
    mutable bool walkedTree = false;                  // some query reached outside the box

    // Whether every leaf a query could reach lies among the gathered: the segment from-to,
    // widened by a box, with room for the rounding of the tree's bounds tests.
    bool covers(const btVector3& from, const btVector3& to, const btVector3& widenLo, const btVector3& widenHi) const {
        btScalar far = 0;
        for (int k = 0; k < 3; ++k) far = std::max({far, std::fabs(from[k]), std::fabs(to[k])});
        const btScalar slop = btScalar(0.01) + far * btScalar(1e-5);
        for (int k = 0; k < 3; ++k)
            if (std::min(from[k], to[k]) + widenLo[k] - slop < lo[k] ||
                std::max(from[k], to[k]) + widenHi[k] + slop > hi[k])
                return false;
        return true;
    }
    bool covers(const btVector3& boxLo, const btVector3& boxHi) const {
        return covers(boxLo, boxHi, btVector3(0, 0, 0), btVector3(0, 0, 0));
    }
};

namespace {

// The leaf test of the broadphase's ray walk: whether a ray, widened by a box, reaches a leaf.
struct LeafRay {
    btVector3 from;
    btVector3 inverse;
    unsigned int signs[3] = {0, 0, 0};
    btScalar lambdaMax = 0;

    LeafRay(const btVector3& origin, const btVector3& dir, btScalar lambda) : from(origin), lambdaMax(lambda) {
        for (int k = 0; k < 3; ++k) {
            inverse[k] = dir[k] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / dir[k];
            signs[k] = inverse[k] < btScalar(0.0);
        }
    }
    bool reaches(const btDbvtVolume& leaf, const btVector3& widenLo, const btVector3& widenHi) const {
        const btVector3 bounds[2] = {leaf.Mins() - widenHi, leaf.Maxs() - widenLo};
        btScalar tmin = 1.f;
        return btRayAabb2(from, inverse, signs, bounds, tmin, 0.f, lambdaMax);
    }
};

// The room a query is given around what it asks about: the narrow phase finds a touch or an overlap
// only within a millimetre of an object, so an object whose own bounds stay clear of this room
// cannot answer. Its own bounds are tighter than its leaf in the tree, which is widened for objects
// that move by a margin and by their motion.
struct Room {
    btVector3 lo, hi;
    btScalar slack = 0;
    Room(const btVector3& boxLo, const btVector3& boxHi) {
        btScalar far = 0;
        for (int k = 0; k < 3; ++k) far = std::max({far, std::fabs(boxLo[k]), std::fabs(boxHi[k])});
        slack = btScalar(0.01) + far * btScalar(1e-5);
        lo = boxLo - btVector3(slack, slack, slack);
        hi = boxHi + btVector3(slack, slack, slack);
    }
    bool clearOf(const btCollisionObject& o) const {
        btVector3 olo, ohi;
        o.getCollisionShape()->getAabb(o.getWorldTransform(), olo, ohi);
        return olo.x() > hi.x() || olo.y() > hi.y() || olo.z() > hi.z() || ohi.x() < lo.x() || ohi.y() < lo.y() ||
            ohi.z() < lo.z();
    }
};

// A capsule as the segment at its core and its radius, in the world.
struct Core {
    btVector3 a, b;
    btScalar radius = 0;
};

bool coreOf(const btCollisionShape& shape, const btTransform& pose, Core& out) {
    if (shape.getShapeType() != CAPSULE_SHAPE_PROXYTYPE) return false;
    const auto& capsule = static_cast<const btCapsuleShape&>(shape);
    const btVector3 half = pose.getBasis().getColumn(capsule.getUpAxis()) * capsule.getHalfHeight();
    out = {pose.getOrigin() - half, pose.getOrigin() + half, capsule.getRadius()};
    return true;
}

// The distance between segments p1-q1 and p2-q2, from their nearest points.
btScalar segmentDistance(const btVector3& p1, const btVector3& q1, const btVector3& p2, const btVector3& q2) {
    const btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const btScalar a = d1.dot(d1), e = d2.dot(d2), f = d2.dot(r);
    const btScalar tiny = btScalar(1e-12);
    btScalar s = 0, t = 0;
    if (a <= tiny && e <= tiny) return r.length();
    if (a <= tiny) {
        t = btClamped(f / e, btScalar(0), btScalar(1));
    } else {
        const btScalar c = d1.dot(r);
        if (e <= tiny) {
            s = btClamped(-c / a, btScalar(0), btScalar(1));
        } else {
            const btScalar b = d1.dot(d2), denom = a * e - b * b;
            s = denom > 0 ? btClamped((b * f - c * e) / denom, btScalar(0), btScalar(1)) : btScalar(0);
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = btClamped(-c / a, btScalar(0), btScalar(1));
            } else if (t > 1) {
                t = 1;
                s = btClamped((b - c) / a, btScalar(0), btScalar(1));
            }
        }
    }
    return ((p1 + d1 * s) - (p2 + d2 * t)).length();
}

// The distance between segment p-q and the parallelogram that segment a-b sweeps along m: the
// nearest of its edges, or an end of p-q over its face, or none when p-q passes through it.
btScalar sweptDistance(const btVector3& a, const btVector3& b, const btVector3& m, const btVector3& p,
                       const btVector3& q) {
    btScalar d = std::min({segmentDistance(p, q, a, b), segmentDistance(p, q, a + m, b + m),
                           segmentDistance(p, q, a, a + m), segmentDistance(p, q, b, b + m)});
    const btVector3 e = b - a, n = e.cross(m);
    const btScalar ee = e.dot(e), em = e.dot(m), mm = m.dot(m), det = n.length2();
    if (det <= btScalar(1e-12) * ee * mm || det <= btScalar(0)) return d;  // flat: its edges cover it
    auto over = [&](const btVector3& x) {
        const btVector3 r = x - a;
        const btScalar re = r.dot(e), rm = r.dot(m);
        const btScalar u = (mm * re - em * rm) / det, v = (ee * rm - em * re) / det;
        return u >= 0 && u <= 1 && v >= 0 && v <= 1;
    };
    const btScalar len = std::sqrt(det);
    const btScalar hp = (p - a).dot(n) / len, hq = (q - a).dot(n) / len;
    if (over(p)) d = std::min(d, std::fabs(hp));
    if (over(q)) d = std::min(d, std::fabs(hq));
    if ((hp <= 0 && hq >= 0) || (hp >= 0 && hq <= 0)) {
        const btScalar span = hp - hq;
        if (span == 0 || over(p + (q - p) * (hp / span))) d = 0;
    }
    return d;
}

// Whether a capsule and an object that is one too stay further apart than their radii and a slack.
bool coresApart(const btCollisionShape& shape, const btTransform& pose, const btCollisionObject& o, btScalar slack) {
    Core a, b;
    return coreOf(shape, pose, a) && coreOf(*o.getCollisionShape(), o.getWorldTransform(), b) &&
        segmentDistance(a.a, a.b, b.a, b.b) > a.radius + b.radius + slack;
}

thread_local std::vector<const btDbvtProxy*> t_near;  // one move's candidates; moves do not nest in their queries

template <size_t N> bool sameBits(const std::array<btScalar, N>& a, const std::array<btScalar, N>& b) {
    return std::memcmp(a.data(), b.data(), sizeof(btScalar) * N) == 0;
}

void putPose(const btTransform& t, btScalar* out) {
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) out[r * 3 + k] = t.getBasis()[r][k];
    for (int k = 0; k < 3; ++k) out[9 + k] = t.getOrigin()[k];
}

}  // namespace

// What the move is asked and what the mover is, bit for bit.
struct CharacterMover::Asked {
    std::array<btScalar, 34> values{};  // start, turns, motion, shape, limits and the pose of its own capsule
    const btCollisionShape* shape = nullptr;
    BodyId body;
    int direction = 0, layer = 0;
    uint32_t layerMask = 0;
    bool onlyMovable = false, inWorld = false;
    bool operator==(const Asked& o) const {
        return shape == o.shape && body == o.body && direction == o.direction && layer == o.layer &&
            layerMask == o.layerMask && onlyMovable == o.onlyMovable && inWorld == o.inWorld &&
            sameBits(values, o.values);
    }
};

// The last move as it was asked and as it came out, with what it met near its reach as it was
// then. Every query of a move is worked out from these alone, so a move asked again bit for bit
// the same, by the same mover from the same start, among the same neighbours at the same poses
// and bounds, comes out the same: it takes the last outcome instead of sweeping again. Parked
// cars, walkers waiting in place and cars held against a wall ask the same move frame after frame.
struct CharacterMover::Memo {
    // One of the gathered, in the order gathered.
    struct Neighbour {
        const btDbvtProxy* proxy = nullptr;  // compared only, never followed: it may be gone by now
        int id = 0;                          // the broadphase's own, new whenever an object enters the world
        const btCollisionShape* shape = nullptr;
        bool movable = false;
        std::array<btScalar, 18> pose{};  // its pose and the bounds of its leaf in the tree
        explicit Neighbour(const btDbvtProxy* p) : proxy(p), id(p->m_uniqueId) {
            const auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
            shape = o->getCollisionShape();
            movable = tagOf(o)->movable;
            putPose(o->getWorldTransform(), pose.data());
            for (int k = 0; k < 3; ++k) {
                pose[12 + size_t(k)] = p->leaf->volume.Mins()[k];
                pose[15 + size_t(k)] = p->leaf->volume.Maxs()[k];
            }
        }
        bool operator==(const Neighbour& o) const {
            return proxy == o.proxy && id == o.id && shape == o.shape && movable == o.movable && sameBits(pose, o.pose);
        }
    };

    bool valid = false;
    Asked asked;
    std::vector<Neighbour> near;
    Attempt outcome;
    bool skippedCheck = false;  // the start needed no overlap check
    bool cleanAfter = false;    // the start's state after its check

    bool sameNear(const std::vector<const btDbvtProxy*>& now) const {
        if (now.size() != near.size()) return false;
        for (size_t k = 0; k < now.size(); ++k)
            if (!(near[k] == Neighbour(now[k]))) return false;
        return true;
    }
};

CharacterMover::~CharacterMover() = default;

CharacterMover::Reach CharacterMover::gather(Vec3 origin, Vec3 displacement, float lift) const {
    const ColliderRec& c = m_world->colliders.ref(m_collider);
    const auto* shape = static_cast<const btConvexShape*>(c.btShape.get());
    Reach r;
    // The box a sweep widens its ray by: the capsule's as turned, and what a turn during the sweep
    // would add (nothing, a move keeps its turn), as the sweep itself works it out.
    const btTransform turned(toBt(shapeRotation()), btVector3(0, 0, 0));
    btVector3 linear, angular;
    btTransformUtil::calculateVelocity(turned, turned, 1.0f, linear, angular);
    btTransform rotation;
    rotation.setIdentity();
    rotation.setRotation(turned.getRotation());
    shape->calculateTemporalAabb(rotation, btVector3(0, 0, 0), angular, 1.0f, r.shapeLo, r.shapeHi);

    const float side = horizontal(displacement).length();
    const float beyond = m_desc.skinWidth + kReach + 0.05f;
    const float rise = std::max(displacement.y, 0.0f) + lift;
    const float fall = std::max(-displacement.y, 0.0f);
    const btVector3 center = toBt(capsuleCenter(origin));
    r.lo = center + r.shapeLo - btVector3(side + beyond, side + fall + beyond, side + beyond);
    r.hi = center + r.shapeHi + btVector3(side + beyond, side + rise + beyond, side + beyond);

    struct Gatherer : btBroadphaseAabbCallback {
        const PhysicsWorld::Impl* world = nullptr;
        const QueryFilter* filter = nullptr;
        const btCollisionObject* self = nullptr;
        std::vector<const btDbvtProxy*>* out = nullptr;
        bool process(const btBroadphaseProxy* proxy) override {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            const ObjectTag* t = tagOf(o);
            if (t && o != self && world->objectPasses(*t, *filter))
                out->push_back(static_cast<const btDbvtProxy*>(proxy));
            return true;
        }
    } gatherer;
    const QueryFilter filter = blockers();
    t_near.clear();
    gatherer.world = m_world;
    gatherer.filter = &filter;
    gatherer.self = c.object.get();
    gatherer.out = &t_near;
    m_world->world->aabbTest(r.lo, r.hi, gatherer);
    r.near = &t_near;
    return r;
}

bool CharacterMover::sweep(Vec3 fromCenter, Vec3 motion, Sweep& out, const Reach* reach) const {
    const ColliderRec& c = m_world->colliders.ref(m_collider);
    const QueryFilter filter = blockers();
    ClosestSweepCallback cb(*m_world, filter);
    cb.self = c.object.get();
    cb.onlyFacing = true;
    cb.motion = toBt(motion);
    const btQuaternion turn = toBt(shapeRotation());
    const btTransform from(turn, toBt(fromCenter));
    const btTransform to(turn, toBt(fromCenter + motion));
    const auto* shape = static_cast<const btConvexShape*>(c.btShape.get());
    if (reach && reach->covers(from.getOrigin(), to.getOrigin(), reach->shapeLo, reach->shapeHi)) {
        const btVector3 along = to.getOrigin() - from.getOrigin();
        const btVector3 dir = along.fuzzyZero() ? btVector3(0, 0, 0) : along.normalized();
        const LeafRay ray(from.getOrigin(), dir, dir.dot(along));
        // What the capsule sweeps up to the nearest hit so far: only what touches that can be
        // nearer (or as near, for a mesh).
        auto sweptUpTo = [&](btScalar fraction) {
            const btVector3 end = fraction == btScalar(1) ? to.getOrigin() : from.getOrigin() + along * fraction;
            btVector3 lo = from.getOrigin(), hi = from.getOrigin();
            lo.setMin(end);
            hi.setMax(end);
            return Room(lo + reach->shapeLo, hi + reach->shapeHi);
        };
        btScalar roomUpTo = 1;
        Room room = sweptUpTo(roomUpTo);
        // Two capsules (movers among movers) are apart when their cores are.
        Core self, other;
        const bool capsule = coreOf(*shape, from, self);
        for (const btDbvtProxy* proxy : *reach->near) {
            if (!ray.reaches(proxy->leaf->volume, reach->shapeLo, reach->shapeHi)) continue;
            if (cb.m_closestHitFraction == btScalar(0)) break;  // a hit at the very start: nothing comes nearer
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (cb.m_closestHitFraction < roomUpTo) room = sweptUpTo(roomUpTo = cb.m_closestHitFraction);
            if (room.clearOf(*o)) continue;
            if (capsule && coreOf(*o->getCollisionShape(), o->getWorldTransform(), other) &&
                sweptDistance(self.a, self.b, along * roomUpTo, other.a, other.b) >
                    self.radius + other.radius + room.slack)
                continue;
            if (sweepCapsuleSingle(shape, from, to, o, cb)) continue;  // a box, a capsule or a ball: cast directly
            btCollisionWorld::objectQuerySingle(shape, from, to, o, o->getCollisionShape(), o->getWorldTransform(), cb,
                                                btScalar(0));
        }
    } else {
        if (reach) reach->walkedTree = true;
        convexSweepWithCapsuleCasts(*m_world->world, shape, from, to, cb);
    }
    if (cb.slot == kNoSlot) return false;
    out.distance = cb.m_closestHitFraction * motion.length();
    out.point = fromBt(cb.point);
    out.normal = fromBt(cb.normal).normalized();
    out.slot = cb.slot;
    return true;
}

bool CharacterMover::isLedge(const Sweep& hit, Vec3 center, const Reach* reach) const {
    const Vec3 back = horizontal(center - hit.point).normalized();
    if (back == Vec3{}) return false;
    // On a slope the ground just short of the contact lies about as high as the contact; past a
    // ledge's edge it drops away.
    const float rise = kLedgeProbe * std::tan(std::clamp(m_desc.slopeLimit, 0.0f, 89.0f) * kDeg2Rad);
    const Vec3 from = hit.point + back * kLedgeProbe + Vec3::up() * 0.01f;
    const QueryFilter filter = blockers();
    const btVector3 rayFrom = toBt(from), rayTo = toBt(from + Vec3::down() * (0.02f + rise));
    if (!reach || !reach->covers(rayFrom, rayTo)) {
        if (reach) reach->walkedTree = true;
        return !m_world->owner->raycast(from, Vec3::down(), 0.02f + rise, filter).has_value();
    }
    ClosestRayCallback cb(*m_world, filter);
    btVector3 dir = rayTo - rayFrom;
    dir.normalize();
    const LeafRay ray(rayFrom, dir, dir.dot(rayTo - rayFrom));
    btTransform fromPose, toPose;
    fromPose.setIdentity();
    fromPose.setOrigin(rayFrom);
    toPose.setIdentity();
    toPose.setOrigin(rayTo);
    const btVector3 none(0, 0, 0);
    for (const btDbvtProxy* proxy : *reach->near) {
        if (!ray.reaches(proxy->leaf->volume, none, none)) continue;
        if (cb.m_closestHitFraction == btScalar(0)) break;
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        btCollisionWorld::rayTestSingle(fromPose, toPose, o, o->getCollisionShape(), o->getWorldTransform(), cb);
    }
    return cb.slot == kNoSlot;
}

Vec3 CharacterMover::slide(Vec3 from, Vec3 motion, Pass pass, float& moved, Attempt& out, const Reach* reach) const {
    const float cosLimit = std::cos(std::clamp(m_desc.slopeLimit, 0.0f, 180.0f) * kDeg2Rad);
    const float skin = m_desc.skinWidth;
    Vec3 pos = from;
    Vec3 remaining = motion;
    for (int i = 0; i < kSlideIterations; ++i) {
        const float len = remaining.length();
        if (len < 1e-6f) break;
        const Vec3 dir = remaining / len;
        Sweep hit;
        if (!sweep(capsuleCenter(pos), dir * (len + skin + kReach), hit, reach)) {
            pos += remaining;
            moved += len;
            break;
        }
        const float travel = std::clamp(hit.distance - skin, 0.0f, len);
        pos += dir * travel;
        moved += travel;
        out.touches[out.touchCount++] = {hit, moved};
        if (pass == Pass::Up) {
            if (hit.normal.y < 0) out.flags |= CollidedAbove;
            break;
        }
        if (pass == Pass::Down) {
            if (hit.normal.y > 1e-3f) out.flags |= CollidedBelow;
            out.landedSteep = hit.normal.y < cosLimit;
            break;
        }
        Vec3 n = hit.normal;
        if (n.y < cosLimit || isLedge(hit, capsuleCenter(pos), reach)) {
            out.flags |= CollidedSides;
            n = horizontal(n).normalized();
            if (n == Vec3{}) break;
        }
        const Vec3 rest = dir * (len - travel);
        remaining = rest - n * Vec3::dot(rest, n);
        if (Vec3::dot(remaining, motion) <= 0) break;
    }
    return pos;
}

CharacterMover::Attempt CharacterMover::attempt(Vec3 start, Vec3 displacement, float lift, const Reach* reach) const {
    Attempt a;
    float moved = 0;
    const float rise = std::max(displacement.y, 0.0f);
    const float fall = std::max(-displacement.y, 0.0f);
    Vec3 p = slide(start, Vec3::up() * (rise + lift), Pass::Up, moved, a, reach);
    const float lifted = std::max(0.0f, p.y - start.y - rise);
    p = slide(p, horizontal(displacement), Pass::Side, moved, a, reach);
    p = slide(p, Vec3::down() * (fall + lifted), Pass::Down, moved, a, reach);
    a.position = p;
    return a;
}

// Whether anything that moves by itself (a body, another mover) that this capsule could meet has
// bounds overlapping the capsule's, as the overlap check's own broadphase pass would find it.
bool CharacterMover::movableNear(const QueryFilter& filter, const Reach* reach) const {
    const ColliderRec& c = m_world->colliders.ref(m_collider);
    btVector3 lo, hi;
    c.btShape->getAabb(c.object->getWorldTransform(), lo, hi);
    if (reach && reach->covers(lo, hi)) {
        const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
        const Room room(lo, hi);
        for (const btDbvtProxy* proxy : *reach->near) {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (tagOf(o)->movable && Intersect(proxy->leaf->volume, box) && !room.clearOf(*o) &&
                !coresApart(*c.btShape, c.object->getWorldTransform(), *o, room.slack))
                return true;
        }
        return false;
    }
    if (reach) reach->walkedTree = true;
    struct Finder : btBroadphaseAabbCallback {
        const PhysicsWorld::Impl* world = nullptr;
        const QueryFilter* filter = nullptr;
        const btCollisionObject* self = nullptr;
        bool found = false;
        bool process(const btBroadphaseProxy* proxy) override {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            const ObjectTag* t = tagOf(o);
            if (o != self && t && t->movable && world->objectPasses(*t, *filter)) found = true;
            return !found;
        }
    } finder;
    finder.world = m_world;
    finder.filter = &filter;
    finder.self = c.object.get();
    m_world->world->aabbTest(lo, hi, finder);
    return finder.found;
}

// Sweeps stop a skin width short of every fixed solid, so a start that was clean and that only
// this mover's own sweeps left is still clean among fixed solids that did not change: only
// something movable near it could be in the way.
bool CharacterMover::startMayBeClean() const {
    return m_cleanStart && m_cleanSince == m_world->fixedSolidChanges && m_world->skipCleanStarts &&
        m_world->colliders.ref(m_collider).inWorld;
}

Vec3 CharacterMover::recoverFromPenetration(Vec3 origin, const Reach* reach) {
    ColliderRec& c = m_world->colliders.ref(m_collider);
    if (!c.inWorld) return origin;
    const QueryFilter filter = blockers();
    // Among fixed solids a clean start is still clean: only the movable need a look.
    const bool onlyMovable = startMayBeClean();
    if (onlyMovable && !movableNear(filter, reach)) {
        ++m_world->skippedStartChecks;
        return origin;
    }
    m_world->world->refreshBounds();  // before the capsule is posed for the check below
    Vec3 p = origin;
    m_cleanStart = true;
    m_cleanSince = m_world->fixedSolidChanges;
    for (int i = 0; i < kRecoveryIterations; ++i) {
        c.object->setWorldTransform(btTransform(toBt(shapeRotation()), toBt(capsuleCenter(p))));
        OverlapCallback cb(*m_world, filter, c.object.get());
        cb.self = c.object.get();
        btVector3 lo, hi;
        c.btShape->getAabb(c.object->getWorldTransform(), lo, hi);
        if (reach && reach->covers(lo, hi)) {
            const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
            const Room room(lo, hi);
            for (const btDbvtProxy* proxy : *reach->near) {
                auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
                if ((i > 0 || !onlyMovable || tagOf(o)->movable) && Intersect(proxy->leaf->volume, box) &&
                    !room.clearOf(*o) && !coresApart(*c.btShape, c.object->getWorldTransform(), *o, room.slack))
                    if (!contactCapsuleSingle(c.object.get(), o, cb))
                        m_world->world->contactPairTest(c.object.get(), o, cb);
            }
        } else {
            if (reach) reach->walkedTree = true;
            contactTestWithCapsuleContacts(*m_world->world, c.object.get(), cb);
        }
        size_t deepest = cb.depths.size();
        for (size_t k = 0; k < cb.depths.size(); ++k)
            if (cb.depths[k] < -1e-4f && (deepest == cb.depths.size() || cb.depths[k] < cb.depths[deepest]))
                deepest = k;
        if (deepest == cb.depths.size()) break;
        m_cleanStart = false;
        p += fromBt(cb.normals[deepest]) * -cb.depths[deepest];
    }
    return p;
}

CharacterMover::Asked CharacterMover::ask(Vec3 displacement) const {
    const ColliderRec& c = m_world->colliders.ref(m_collider);
    Asked k;
    const float own[] = {m_position.x,      m_position.y,     m_position.z,    m_rotation.x,    m_rotation.y,
                         m_rotation.z,      m_rotation.w,     m_shapeTurn.x,   m_shapeTurn.y,   m_shapeTurn.z,
                         m_shapeTurn.w,     displacement.x,   displacement.y,  displacement.z,  m_desc.height,
                         m_desc.radius,     m_desc.center.x,  m_desc.center.y, m_desc.center.z, m_desc.skinWidth,
                         m_desc.stepOffset, m_desc.slopeLimit};
    static_assert(std::size(own) + 12 == std::tuple_size_v<decltype(k.values)>);
    std::copy(std::begin(own), std::end(own), k.values.begin());
    if (c.object) putPose(c.object->getWorldTransform(), k.values.data() + std::size(own));
    k.shape = c.btShape.get();
    k.body = m_desc.body;
    k.direction = m_desc.direction;
    k.layer = m_desc.layer;
    k.layerMask = m_world->matrix.row(m_desc.layer);
    k.onlyMovable = startMayBeClean();
    k.inWorld = c.inWorld;
    return k;
}

uint32_t CharacterMover::move(Vec3 displacement, const ControllerHitFn& onHit) {
    if (!m_desc.enabled) return CollidedNone;
    if (displacement.length() < m_desc.minMoveDistance) return m_flags;
    PhysicsWorld::Impl& w = *m_world;
    ++w.busy;  // removals asked for by the hit handler wait until the move is over

    const bool sideways = horizontal(displacement).sqrLength() > 1e-12f;
    const float lift = sideways && displacement.y <= 0 ? m_desc.stepOffset : 0.0f;
    Reach reach;
    const Reach* near = nullptr;
    if (m_nearQueries) {
        reach = gather(m_position, displacement, lift);
        near = &reach;
    }
    const Asked asked = ask(displacement);
    const bool again =
        near && m_replays && m_memo && m_memo->valid && m_memo->asked == asked && m_memo->sameNear(*reach.near);
    Attempt a;
    if (again) {
        a = m_memo->outcome;
        if (m_memo->skippedCheck) {
            ++w.skippedStartChecks;
        } else if (asked.inWorld) {
            m_cleanStart = m_memo->cleanAfter;
            m_cleanSince = w.fixedSolidChanges;
        }
        ++m_replayed;
        ++w.replayedMoves;
    } else {
        const uint64_t skippedBefore = w.skippedStartChecks;
        const Vec3 start = recoverFromPenetration(m_position, near);
        const bool skippedCheck = w.skippedStartChecks != skippedBefore;
        const bool cleanAfter = m_cleanStart;
        if (near && start != m_position) reach = gather(start, displacement, lift);  // pushed out of something
        a = attempt(start, displacement, lift, near);
        if (lift > 0 && a.landedSteep && a.position.y > start.y + 1e-4f) a = attempt(start, displacement, 0, near);
        // Only a move that ended where it began can be asked again from the same start; the
        // neighbours are noted now, before the hit handler may change them.
        if (near && m_replays && !reach.walkedTree && start == m_position && a.position == m_position) {
            if (!m_memo) m_memo = std::make_unique<Memo>();
            m_memo->valid = true;
            m_memo->asked = asked;
            m_memo->near.clear();
            for (const btDbvtProxy* proxy : *reach.near) m_memo->near.emplace_back(proxy);
            m_memo->outcome = a;
            m_memo->skippedCheck = skippedCheck;
            m_memo->cleanAfter = cleanAfter;
        } else if (m_memo) {
            m_memo->valid = false;
        }
    }

    m_position = a.position;
    m_flags = a.flags;
    syncObject();

    if (onHit) {
        const Vec3 dir = displacement.normalized();
        for (size_t k = 0; k < a.touchCount; ++k) {
            const Touch& t = a.touches[k];
            if (!w.colliders.live(t.hit.slot)) continue;
            const RaycastHit h = w.makeHit(t.hit.slot, t.hit.point, t.hit.normal, 0);
            onHit(ControllerHit{h.point, h.normal, dir, t.moved, h.collider, h.body, h.userData});
        }
    }
    const uint32_t flags = m_flags;
    --w.busy;
    w.runDeferred();  // may destroy this mover: touch no member after it
    return flags;
}

void CharacterMover::setPose(Vec3 position, const Quat& rotation) {
    m_position = position;
    m_rotation = rotation;
    m_cleanStart = false;
    syncObject();
}

void CharacterMover::syncObject() {
    ColliderRec* c = m_world->collider(m_collider);
    if (!c || !c->object) return;
    const btTransform pose(toBt(shapeRotation()), toBt(capsuleCenter(m_position)));
    if (c->inWorld)
        m_world->world->place(*c->object, pose);
    else
        c->object->setWorldTransform(pose);
}

void CharacterMover::shapeChanged() {
    m_cleanStart = false;
    ColliderRec* c = m_world->collider(m_collider);
    if (!c) return;
    c->shape.radius = m_desc.radius;
    c->shape.height = m_desc.height;
    m_world->reshape(m_collider.index - 1);
}

void CharacterMover::setHeight(float h) {
    m_desc.height = h;
    shapeChanged();
}

void CharacterMover::setRadius(float r) {
    m_desc.radius = std::max(r, 1e-4f);
    shapeChanged();
}

void CharacterMover::setCenter(Vec3 c) {
    m_desc.center = c;
    m_cleanStart = false;
    syncObject();
}

void CharacterMover::setEnabled(bool on) {
    if (m_desc.enabled == on) return;
    m_desc.enabled = on;
    m_cleanStart = false;
    ColliderRec& c = m_world->colliders.ref(m_collider);
    c.enabled = on;
    if (!on) m_world->contacts.endPairsOf(m_collider.index - 1);
    m_world->refreshCollider(m_collider.index - 1);
}

void CharacterMover::setLayer(int layer) {
    m_desc.layer = std::clamp(layer, 0, kLayerCount - 1);
    m_cleanStart = false;
    m_world->colliders.ref(m_collider).layer = m_desc.layer;
    m_world->refreshCollider(m_collider.index - 1);
}

Bounds CharacterMover::bounds() const { return m_world->owner->colliderBounds(m_collider); }

}  // namespace miasto
