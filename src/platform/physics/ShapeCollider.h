// The colliders with a shape of their own (box, sphere, capsule, mesh). Each keeps the world's
// handle and the values the world holds; the physics system compares them every step so that a
// field written by code or by a script takes effect at the next step.
#pragma once

#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/Collider.h"

#include <array>

namespace miasto {

class PhysicsSystem;
class Rigidbody;

class ShapeCollider : public Collider {
public:
    void awake() override;
    // The world follows at once, so queries and moves see the change before the next step.
    void onEnable() override;
    void onDisable() override;

    // The shape for an object of this scale (scale is already in the sizes it returns).
    virtual ShapeDesc shapeDesc(Vec3 scale) const = 0;
    // The fields that make the shape, to notice changes cheaply.
    virtual std::array<float, 6> shapeKey() const = 0;

    Rigidbody* attachedRigidbody() const;
    Bounds bounds() const;  // world box; empty while disabled
    ColliderId physicsId() const { return m_collider; }

private:
    friend class PhysicsSystem;
    PhysicsSystem* m_system = nullptr;
    ColliderId m_collider;
    Rigidbody* m_rigidbody = nullptr;  // resolved by the system
    BodyId m_bodyId;
    uint64_t m_stamp = 0;
    std::array<float, 6> m_key{};
    Vec3 m_center;
    Vec3 m_scale;
    bool m_isTrigger = false;
    int m_layer = 0;
    bool m_live = false;
};

}  // namespace miasto
