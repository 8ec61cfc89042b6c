// The walking controller of characters on foot: moves the capsule mover on the same object by the
// requested movement, with gravity, sticking to the ground on the way down slopes and steps, a
// ride on whatever ground moves under it, pushes of loose bodies and knock-back.
#pragma once

#include "platform/framework/TopDownController.h"
#include "platform/physics/CharacterController.h"
#include "platform/scene/LayerMask.h"

namespace miasto {

struct ControllerColliderHit;

class TopDownController3D : public TopDownController {
public:
    float MaximumFallSpeed = 20;                       // units/s
    float ImpactFalloff = 5;                           // knock-back decay per second
    float PushPower = 2;                               // force factor on loose bodies
    LayerMask ObstaclesLayerMask = LayerMask::none();  // block MovePosition

    Vec3 ColliderCenter() const override;
    Vec3 ColliderBottom() const override;
    Vec3 ColliderTop() const override;

    void awake() override;
    void onEnable() override;
    void update() override;
    void fixedUpdate() override;
    void lateUpdate() override;
    void onControllerColliderHit(const ControllerColliderHit& hit) override;

    void MovePosition(Vec3 newPosition) override;
    void CollisionsOn() override;
    void CollisionsOff() override;
    // The capsule's height changes with its feet kept in place; the size it had first comes back
    // only where a sweep up finds room.
    void ResizeCollider(float newHeight) override;
    void ResetColliderSize() override;
    bool CanGoBackToOriginalSize() override;

    Vec3 GroundNormal() const { return m_groundNormal; }

    static void reflect(Reflector<TopDownController3D>& r) {
        r.field(FIELD(MaximumFallSpeed))
            .field(FIELD(ImpactFalloff))
            .field(FIELD(PushPower))
            .field(FIELD(ObstaclesLayerMask));
    }

private:
    void step(float dt);
    void rideGround();
    CharacterController& mover() const { return *m_mover; }

    Ref<CharacterController> m_mover;
    Vec3 m_groundNormal;
    Ref<GameObject> m_groundHit;  // touched by the current move
    Ref<GameObject> m_ground;     // stood on after the last move
    Vec3 m_groundWorldPoint;      // own position after the last move
    Vec3 m_groundLocalPoint;      // the same point in the ground's space
    float m_originalHeight = -1;  // the capsule before a resize; -1 while not resized
    Vec3 m_originalCenter;
};

}  // namespace miasto
