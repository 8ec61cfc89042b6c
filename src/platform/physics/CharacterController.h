// The capsule character mover as a component: move() slides the object through the world and
// reports each touch to the object's components through onControllerColliderHit, inside the call.
#pragma once

#include "platform/physics/CharacterMover.h"
#include "platform/scene/Collider.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class PhysicsSystem;

class CharacterController : public Collider {
public:
    float height = 2;  // full height, caps included
    float radius = 0.5f;
    float slopeLimit = 45;  // degrees
    float stepOffset = 0.3f;
    float skinWidth = 0.08f;
    float minMoveDistance = 0.001f;
    int direction = 1;          // the capsule's axis: 1 upright, 0 or 2 lying level along x or z
    Ref<GameObject> alignWith;  // whose heading a lying capsule follows; its own object's if none

    static void reflect(Reflector<CharacterController>& r) {
        r.field(FIELD(height))
            .field(FIELD(radius))
            .field(FIELD(slopeLimit))
            .field(FIELD(stepOffset))
            .field(FIELD(skinWidth))
            .field(FIELD(minMoveDistance))
            .field(FIELD(direction))
            .field(FIELD(alignWith));
    }

    void awake() override;
    // The world follows at once, so queries and moves see the change before the next step.
    void onEnable() override;
    void onDisable() override;

    // Returns CollisionFlags; does nothing while disabled or inactive.
    uint32_t move(Vec3 motion);
    bool isGrounded() const { return m_flags & CollidedBelow; }
    uint32_t collisionFlags() const { return m_flags; }
    Vec3 velocity() const { return m_velocity; }  // of the last move, per second
    Bounds bounds() const;                        // world box; empty while disabled
    MoverId physicsId() const { return m_mover; }

private:
    friend class PhysicsSystem;
    PhysicsSystem* m_system = nullptr;
    MoverId m_mover;
    uint64_t m_stamp = 0;
    uint32_t m_flags = CollidedNone;
    Vec3 m_velocity;
    bool m_live = false;
    int m_layer = 0;
};

}  // namespace miasto
