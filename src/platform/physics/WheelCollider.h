// A wheel of a car's rigid body. Each physics step, before the world moves, a ray goes down the
// wheel's suspension from its mount; where it meets the ground the suspension and the tyre push
// the body (see WheelSolver.h), and the wheel spins under its motor and brake torque and the
// ground's grip. The body is the first live Rigidbody at or above the wheel's object; the ray
// never sees that body, its capsule movers or any trigger, and follows the layer matrix.
//
// Geometry, in the wheel object's frame: `center` is the wheel's centre with the suspension fully
// compressed; fully extended it hangs suspensionDistance lower, along the object's down. Steering
// turns the wheel about the object's up. Sizes are world units; the object's scale does not apply.
#pragma once

#include "platform/core/Math.h"
#include "platform/physics/WheelSolver.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

#include <vector>

namespace miasto {

class Collider;
class PhysicsWorld;
class Rigidbody;

struct WheelHit {
    Vec3 point;                    // on the ground, world
    Vec3 normal;                   // of the ground
    Vec3 forwardDir, sidewaysDir;  // the tyre's directions on the ground
    float force = 0;               // suspension load, N
    float forwardSlip = 0;         // slip ratio: positive braking, negative spinning
    float sidewaysSlip = 0;        // slip angle, radians
    Collider* collider = nullptr;
};

class WheelCollider : public Component {
public:
    float mass = 20;                  // kg; the wheel's inertia is that of a disc
    float radius = 0.5f;              // world units
    float wheelDampingRate = 0.25f;   // N·m per rad/s against the spin
    float suspensionDistance = 0.3f;  // travel, world units
    float forceAppPointDistance = 0;  // tyre forces act this far above the contact, along the suspension
    Vec3 center;                      // mount, local to the object
    WheelSpring suspensionSpring;
    WheelFrictionCurve forwardFriction{0.4f, 1, 0.8f, 0.5f, 1};
    WheelFrictionCurve sidewaysFriction{0.2f, 1, 0.5f, 0.75f, 1};
    float motorTorque = 0;       // N·m, positive drives forward
    float brakeTorque = 0;       // N·m, never below 0
    float steerAngle = 0;        // degrees about the object's up, positive to the right
    Ref<GameObject> wheelModel;  // the visible wheel, posed after each step; may be none

    // Written each physics step.
    float rpm = 0;
    bool isGrounded = false;

    static void reflect(Reflector<WheelCollider>& r);  // in WheelCollider.cpp, beside its field formats

    void awake() override;
    void onDisable() override;

    bool GetGroundHit(WheelHit& hit) const;  // false in the air
    // Where the visible wheel is: on the suspension, steered and spun.
    void GetWorldPose(Vec3& position, Quat& rotation) const;
    float angularVelocity() const { return m_angularVelocity; }  // rad/s
    float suspensionLength() const { return m_length; }          // mount to wheel centre, world units
    float inertia() const { return 0.5f * mass * radius * radius; }

private:
    friend class PhysicsWorld;  // its wheel step
    void lift();                // no ground under it any more

    Ref<Rigidbody> m_body;        // the body it drives, looked up again when it goes
    float m_angularVelocity = 0;  // rad/s, kept from step to step
    WheelHit m_hit;
    float m_length = 0;
    float m_spin = 0;  // degrees about the axle, for the pose
};

}  // namespace miasto
