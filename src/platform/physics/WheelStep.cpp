/*
 * Runs the wheels' share of a physics step on the Bullet world. stepWheels groups the live wheels
 * by the body they drive, and for each group castSuspension turns a ray hit into a WheelContact.
 * For a body that can move, bodyState predicts its velocity, solveWheels finds the forces, and
 * these go to Bullet as ordinary forces, with the reaction on dynamic ground. For other bodies the
 * grounded wheels simply roll along. The results are then written back to the WheelCollider
 * components and their models. The scratch arrays are reused between groups and calls, so stale
 * values have to be overwritten.
 */
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/internal/QueryCallbacks.h"
#include "platform/physics/internal/WorldImpl.h"
#include "platform/scene/GameObject.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

namespace miasto {

using namespace detail;

namespace {

// Turns rad/s into revolutions per minute: 20 rad/s is about 191.
constexpr float kRadToRpm = 60.0f / (2 * kPi);

// The nearest solid collider along a suspension: nothing of the wheel's own car (its body, the
// body's triggers and movers share one owner) and nothing the wheel's layer does not meet.
struct SuspensionRay : btCollisionWorld::RayResultCallback {
    SuspensionRay(const PhysicsWorld::Impl& w, uint32_t own, uint32_t layers) : world(w), owner(own), mask(layers) {
        // The default ray against convex shapes is off by centimetres on large boxes; a spring
        // reads that as noise.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    // Rejects whole objects before the exact ray test. addSingleResult checks again per collider,
    // since one object can carry several with different layers and trigger flags.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ObjectTag* t = tagOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return t && !t->trigger && t->owner != owner && (t->layerMask & mask);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        const uint32_t s = world.colliderSlotOf(r.m_collisionObject, childOf(r.m_localShapeInfo));
        // Returning the unchanged closest fraction ignores this hit and leaves the ray its length,
        // so colliders behind it can still be found.
        if (s == kNoSlot) return m_closestHitFraction;
        const ColliderRec& c = world.colliders.at(s);
        if (c.isTrigger || !((1u << c.layer) & mask)) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        slot = s;
        // Bullet may report the normal in the object's own axes; it is then turned into world
        // axes.
        normal = normalInWorld ? r.m_hitNormalLocal
                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
    const PhysicsWorld::Impl& world;
    uint32_t owner, mask;
    uint32_t slot = kNoSlot;
    btVector3 normal{0, 1, 0};
};

// The nearest Rigidbody decides, even a disabled one: the search then ends with null and does not
// go on to a body further up.
Rigidbody* liveBodyAbove(const GameObject& o) {
    for (const GameObject* g = &o; g; g = g->parent())
        if (Rigidbody* rb = g->getComponent<Rigidbody>()) return rb->isActiveAndEnabled() ? rb : nullptr;
    return nullptr;
}

// Relies on the collider record's userData holding a Collider pointer.
Collider* colliderFrom(uint64_t userData) { return reinterpret_cast<Collider*>(uintptr_t(userData)); }

// Working arrays for grouping. The wheels of group g are sorted[starts[g]] up to, not including,
// sorted[starts[g + 1]]; contacts and hitSlots hold one group at a time.
struct Scratch {
    std::vector<Rigidbody*> bodies;  // one per group, in the order first met
    std::vector<uint32_t> groupOf;   // per wheel
    std::vector<uint32_t> starts;
    std::vector<WheelCollider*> sorted;
    std::vector<WheelContact> contacts;
    std::vector<uint32_t> hitSlots;
};

// The prediction lets the suspension answer this step's gravity in the same step. Gravity is added
// by hand, so this must run before Bullet adds its own gravity to the total force, or it would
// count twice.
WheelBody bodyState(const btRigidBody& r, float h) {
    WheelBody b;
    const btVector3 lf = r.getLinearFactor(), af = r.getAngularFactor();
    // What the step will do to the body before the wheels: gravity and the forces already added.
    const btVector3 v = r.getLinearVelocity() + r.getTotalForce() * (r.getInvMass() * h) + r.getGravity() * lf * h;
    const btVector3 w = r.getAngularVelocity() + r.getInvInertiaTensorWorld() * r.getTotalTorque() * h;
    b.velocity = fromBt(v);
    b.angularVelocity = fromBt(w);
    b.centerOfMass = fromBt(r.getCenterOfMassPosition());
    b.inverseMass = r.getInvMass();
    const btMatrix3x3& m = r.getInvInertiaTensorWorld();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) b.inverseInertia[i][j] = m[i][j];
    b.linearFactor = fromBt(lf);
    b.angularFactor = fromBt(af);
    return b;
}

// Casts one wheel's suspension and fills in its contact and hit; returns the slot hit, or kNoSlot.
uint32_t castSuspension(PhysicsWorld& world, PhysicsWorld::Impl& w, const WheelCollider& wheel, WheelContact& c,
                        WheelHit& hitOut, uint32_t owner) {
    const Transform& t = wheel.transform();
    const Quat q = t.rotation();
    const Vec3 up = q * Vec3::up();
    const Vec3 top = t.position() + q * wheel.center;
    const float travel = std::max(wheel.suspensionDistance, 0.0f);
    // The ray starts at the wheel's centre when fully compressed and ends at the tyre's lowest
    // point when fully extended.
    const float reach = travel + std::max(wheel.radius, 0.0f);
    c.travel = travel;
    // The floor keeps later divisions by the radius finite; reach uses the unfloored size, so a
    // wheel with neither travel nor radius casts no ray.
    c.radius = std::max(wheel.radius, 1e-3f);
    c.inertia = std::max(wheel.inertia(), 1e-3f);
    c.dampingRate = wheel.wheelDampingRate;
    c.motorTorque = wheel.motorTorque;
    c.brakeTorque = wheel.brakeTorque;
    c.spring = wheel.suspensionSpring;
    c.forwardFriction = wheel.forwardFriction;
    c.sidewaysFriction = wheel.sidewaysFriction;
    // The contact may still hold another wheel's result, and both early returns below count on
    // this reset.
    c.grounded = false;
    if (reach <= 0) return kNoSlot;

    SuspensionRay ray(w, owner, w.matrix.row(wheel.gameObject().layer()));
    const btVector3 from = toBt(top), to = toBt(top - up * reach);
    w.world->rayTest(from, to, ray);
    // No hit leaves hitOut as it was; stepWheels clears it for wheels off the ground.
    if (ray.slot == kNoSlot) return kNoSlot;

    const float distance = reach * ray.m_closestHitFraction;
    const Vec3 point = top - up * distance;
    Vec3 n = fromBt(ray.normal).normalized();
    if (Vec3::dot(n, up) < 0) n = -n;  // the back of a mesh triangle
    if (n == Vec3{}) n = up;
    // The steered heading is laid into the ground's plane, so grip acts along the slope. If it
    // points straight along the normal nothing is left of it, and the wheel's right axis supplies
    // a direction.
    const Vec3 heading = q * (Quat::angleAxis(wheel.steerAngle, Vec3::up()) * Vec3::forward());
    Vec3 forward = (heading - n * Vec3::dot(n, heading)).normalized();
    if (forward == Vec3{}) forward = Vec3::cross(q * Vec3::right(), n).normalized();
    c.grounded = true;
    // With travel 0.3 and radius 0.5 the reach is 0.8: a hit at 0.6 is a compression of 0.2, and
    // one at 0.4 gives 0.4, beyond the travel, which brings in the hard stop.
    c.compression = reach - distance;
    // Raising the point towards the centre of mass shortens the lever arm of the grip forces, so
    // the body rolls and pitches less. The ground's velocity is still taken at the real hit.
    c.point = point + up * wheel.forceAppPointDistance;
    c.normal = n;
    c.forward = forward;
    c.side = Vec3::cross(n, forward);
    const ColliderRec& hit = w.colliders.at(ray.slot);
    c.groundVelocity = hit.body ? world.pointVelocity(hit.body, point) : Vec3{};
    // Force and slips are not known yet; stepWheels adds them after the solve.
    WheelHit& h = hitOut;
    h.point = point;
    h.normal = n;
    h.forwardDir = forward;
    h.sidewaysDir = c.side;
    h.collider = colliderFrom(hit.userData);
    return ray.slot;
}

}  // namespace

// Wheels are bucketed by body because the solver needs all wheels of a body at once, while the
// list may mix cars. Expects h to be this step's length, before the world moves.
void PhysicsWorld::stepWheels(const std::vector<WheelCollider*>& wheels, float h) {
    thread_local Scratch s;
    Impl& w = *m_impl;

    // Group the live wheels by the body they drive; wheels of one car usually come together.
    s.bodies.clear();
    // Wheels that stay at kNoSlot, being disabled or without a usable body, are left out of the
    // groups.
    s.groupOf.assign(wheels.size(), kNoSlot);
    for (size_t i = 0; i < wheels.size(); ++i) {
        WheelCollider& wheel = *wheels[i];
        if (!wheel.isActiveAndEnabled()) continue;
        // The cached body is kept while it lives, is enabled and still sits on the wheel's object
        // or above it; otherwise the parents are searched again.
        Rigidbody* rb = wheel.m_body.get();
        if (!rb || !rb->isActiveAndEnabled() ||
            (&rb->gameObject() != &wheel.gameObject() && !wheel.gameObject().isChildOf(&rb->gameObject())))
            wheel.m_body = rb = liveBodyAbove(wheel.gameObject());
        if (!rb || !w.body(rb->physicsId())) {
            wheel.lift();
            continue;
        }
        // Starts as the index of a new group. The last body is tried first, then all the others,
        // so a car whose wheels are scattered through the list still gets one group.
        uint32_t g = uint32_t(s.bodies.size());
        if (!s.bodies.empty() && s.bodies.back() == rb)
            g = g - 1;
        else
            for (uint32_t k = 0; k < s.bodies.size(); ++k)
                if (s.bodies[k] == rb) g = k;
        if (g == s.bodies.size()) s.bodies.push_back(rb);
        s.groupOf[i] = g;
    }
    // A counting sort: sizes are counted one place to the right, then summed into start offsets.
    // Wheels in groups 0, 1, 0 give 0, 2, 1 and then 0, 2, 3, and are sorted as first, third,
    // second.
    s.starts.assign(s.bodies.size() + 1, 0);
    for (uint32_t g : s.groupOf)
        if (g != kNoSlot) ++s.starts[g + 1];
    for (size_t g = 0; g < s.bodies.size(); ++g) s.starts[g + 1] += s.starts[g];
    s.sorted.resize(s.starts.back());
    {
        // A copy serves as the write positions, since starts is still needed to cut out the
        // groups.
        std::vector<uint32_t> fill(s.starts.begin(), s.starts.end() - 1);
        for (size_t i = 0; i < wheels.size(); ++i)
            if (s.groupOf[i] != kNoSlot) s.sorted[fill[s.groupOf[i]]++] = wheels[i];
    }

    for (size_t g = 0; g < s.bodies.size(); ++g) {
        BodyRec& rec = w.bodies.ref(s.bodies[g]->physicsId());
        btRigidBody& body = *rec.body;
        const std::span<WheelCollider* const> group(s.sorted.data() + s.starts[g], s.starts[g + 1] - s.starts[g]);
        const bool dynamic = rec.type == BodyType::Dynamic;
        // A body at rest keeps its wheels as they were until something wakes it.
        if (dynamic && body.getActivationState() == ISLAND_SLEEPING) {
            // Only spin and rpm are cleared; ground contact, suspension length and model keep
            // their last state, and no ray is cast.
            for (WheelCollider* wheel : group) wheel->m_angularVelocity = wheel->rpm = 0;
            continue;
        }
        const bool frozen = body.getLinearFactor().isZero() && body.getAngularFactor().isZero();
        const bool drives = dynamic && !frozen && body.getInvMass() > 0;

        // Sized exactly to the group, because solveWheels takes the whole vector as the wheels of
        // this body.
        s.contacts.resize(group.size());
        s.hitSlots.resize(group.size());
        for (size_t k = 0; k < group.size(); ++k) {
            WheelContact& c = s.contacts[k];
            // The spin is the solver state carried from step to step, so it has to be loaded
            // before the solve and stored after it.
            c.angularVelocity = group[k]->m_angularVelocity;
            s.hitSlots[k] = castSuspension(*this, w, *group[k], c, group[k]->m_hit, rec.tag->owner);
        }
        if (drives) {
            // The solved velocities in this copy are dropped. Bullet reaches them by integrating
            // the forces; writing them back as well would apply the wheels twice.
            WheelBody state = bodyState(body, h);
            solveWheels(state, s.contacts, h);
            const btVector3 com = body.getCenterOfMassPosition();
            for (size_t k = 0; k < group.size(); ++k) {
                const WheelContact& c = s.contacts[k];
                if (!c.grounded) continue;
                const btVector3 f = toBt(c.force), p = toBt(c.point);
                body.applyForce(f, p - com);
                // The ground takes the reaction when it can move.
                const BodyRec* ground = w.body(w.colliders.at(s.hitSlots[k]).body);
                // If the ground is itself a car whose group comes later, bodyState will include
                // this reaction in its prediction.
                if (ground && ground->type == BodyType::Dynamic && ground != &rec) {
                    ground->body->applyForce(-f, p - ground->body->getCenterOfMassPosition());
                    // A sleeping body would not respond to the force.
                    ground->body->activate();
                }
            }
        } else {
            // A body the wheels cannot move: they roll with it.
            const Vec3 v = fromBt(body.getLinearVelocity()), av = fromBt(body.getAngularVelocity());
            const Vec3 com = fromBt(body.getCenterOfMassPosition());
            // Motor and brake play no part here: at 10 units/s over still ground a wheel of radius
            // 0.5 turns at 20 rad/s, and an airborne wheel keeps its spin.
            for (WheelContact& c : s.contacts) {
                c.force = {};
                c.normalForce = c.forwardSlip = c.sidewaysSlip = 0;
                if (c.grounded)
                    c.angularVelocity =
                        Vec3::dot(v + Vec3::cross(av, c.point - com) - c.groundVelocity, c.forward) / c.radius;
            }
        }

        for (size_t k = 0; k < group.size(); ++k) {
            WheelCollider& wheel = *group[k];
            const WheelContact& c = s.contacts[k];
            wheel.m_angularVelocity = c.angularVelocity;
            wheel.isGrounded = c.grounded;
            wheel.rpm = c.angularVelocity * kRadToRpm;
            // Degrees, wrapped to one turn so the angle does not lose precision as it grows; 20
            // rad/s over 0.02 s adds about 23.
            wheel.m_spin = mathf::wrap360(wheel.m_spin + c.angularVelocity * h * kRad2Deg);
            if (c.grounded) {
                // How far the wheel hangs below its top position: travel 0.3 with compression 0.2
                // gives 0.1, and a bottomed-out wheel gives 0.
                wheel.m_length = std::clamp(c.travel - c.compression, 0.0f, c.travel);
                wheel.m_hit.force = c.normalForce;
                wheel.m_hit.forwardSlip = c.forwardSlip;
                wheel.m_hit.sidewaysSlip = c.sidewaysSlip;
            } else {
                wheel.m_length = c.travel;
                // Also drops the collider pointer of the last contact.
                wheel.m_hit = WheelHit{};
            }
            // The model is placed last, once length and spin hold this step's values.
            if (GameObject* model = wheel.wheelModel.get()) {
                Vec3 p;
                Quat q;
                wheel.GetWorldPose(p, q);
                model->transform().setPositionAndRotation(p, q);
            }
        }
    }
}

}  // namespace miasto
