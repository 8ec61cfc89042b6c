// A rigid body on an object: the object's pose follows the simulation (dynamic) or drives it
// (kinematic). Its colliders are those on the object and below it, up to another body.
#pragma once

#include "platform/core/Math.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

#include <cstdint>

namespace miasto {

class PhysicsSystem;

// Freeze flags as a scene field: a name ("FreezeAll", "FreezePositionY"), a list of names, or the number.
struct ConstraintFlags {
    uint32_t bits = ConstraintsNone;
    bool operator==(const ConstraintFlags&) const = default;
};

class Rigidbody : public Component {
public:
    float mass = 1;             // kg
    float drag = 0;             // 1/s
    float angularDrag = 0.05f;  // 1/s
    bool useGravity = true;
    bool isKinematic = false;
    ConstraintFlags constraints;

    // In PhysicsComponents.cpp, beside the scene-file form of the constraints.
    static void reflect(Reflector<Rigidbody>& r);

    void awake() override;
    // The world follows at once, so queries and moves see the change before the next step.
    void onEnable() override;
    void onDisable() override;

    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    Vec3 angularVelocity() const;  // radians/s
    void setAngularVelocity(Vec3 w);
    Vec3 position() const;
    Quat rotation() const;
    Vec3 pointVelocity(Vec3 worldPoint) const;
    Vec3 centerOfMass() const;  // local
    void setCenterOfMass(Vec3 local);
    void resetCenterOfMass();
    Vec3 worldCenterOfMass() const;

    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(Vec3 localForce, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(Vec3 localTorque, ForceMode mode = ForceMode::Force);
    // Pushes away from center, lowered by upwardsModifier, with strength falling to 0 at radius
    // (radius 0: no fall-off); nothing beyond the radius.
    void addExplosionForce(float force, Vec3 center, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    // Kinematic bodies reach this pose over the next step, pushing what is in the way; others teleport.
    void movePosition(Vec3 position);
    void moveRotation(Quat rotation);

    bool isSleeping() const;
    void sleep();
    void wakeUp();

    BodyId physicsId() const { return m_body; }

private:
    friend class PhysicsSystem;
    PhysicsSystem* system() const;
    PhysicsSystem* m_system = nullptr;
    BodyId m_body;
    uint64_t m_stamp = 0;  // pose writes seen so far, from the object up
    // Field values the world holds.
    float m_mass = -1, m_drag = -1, m_angularDrag = -1;
    bool m_useGravity = true, m_isKinematic = false;
    uint32_t m_constraints = 0;
    bool m_live = false;
    bool m_moved = false;  // a movePosition or moveRotation waits for the step
};

}  // namespace miasto
