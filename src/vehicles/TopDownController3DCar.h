// The physics mover of a drivable car. It turns the velocity the movement ability asks for into
// moves of the capsule mover on the car's root: gravity, sticking to the ground, sliding down
// slopes that are too steep, riding moving platforms, pushing loose bodies, knock-back.
//
// It differs from a walking controller in three ways: the collider it switches is the car body's
// (autobody), it copies the body's obstacle-contact flag into coliduje every frame, and while that
// flag is up a car that no enabled AI brain drives gets no velocity from its driver towards the
// obstacle it touched (backing away, or turning along it, still moves it: a car that stands
// still at a wall leaves nothing that would drop the flag).
#pragma once

#include <array>
#include <limits>
#include <optional>

#include "platform/core/Math.h"
#include "platform/framework/AIBrain.h"
#include "platform/framework/DamageOnTouch.h"
#include "platform/framework/TopDownController.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/LayerMask.h"

namespace miasto {

class Seq;
struct ControllerColliderHit;

class TopDownController3DCar : public TopDownController {
public:
    enum class UpdateModes { EveryFrame, EveryPhysicsStep };
    friend auto enumNames(UpdateModes) { return std::array{"EveryFrame", "EveryPhysicsStep"}; }
    enum class VelocityTransferOnJump { NoTransfer, InitialVelocity, FloorVelocity, Relative };
    friend auto enumNames(VelocityTransferOnJump) {
        return std::array{"NoTransfer", "InitialVelocity", "FloorVelocity", "Relative"};
    }

    Vec3 InputMoveDirection;  // world direction of the last request
    UpdateModes UpdateMode = UpdateModes::EveryPhysicsStep;
    VelocityTransferOnJump VelocityTransferMethod = VelocityTransferOnJump::FloorVelocity;
    LayerMask GroundLayerMask = LayerMask::none();     // hit by the headroom ray
    LayerMask ObstaclesLayerMask = LayerMask::none();  // block MovePosition
    float ImpactFalloff = 5;                           // knock-back decay per second
    float PushPower = 2;                               // force factor on loose bodies
    float MaximumFallSpeed = 20;
    bool SlideOnSteepSurfaces = true;  // reported by IsSliding only
    float SlidingSpeed = 15;
    float SlidingSpeedControl = 0.4f;
    float SlidingDirectionControl = 1;
    Ref<DamageOnTouch> _DamageOnTouch;  // the car body's contact damage
    float coliduje = 0;                 // its contact flag, copied every frame
    Ref<GameObject> autobody;           // the car body
    Ref<AIBrain> _AIBrain;
    Ref<Collider> _collider;  // the car body's collider
    Vec3 _idealVelocity;
    float _movePositionDistance = 0;

    Vec3 ColliderCenter() const override;
    Vec3 ColliderBottom() const override;
    Vec3 ColliderTop() const override;

    void awake() override;
    void update() override;
    void fixedUpdate() override;
    void lateUpdate() override;
    void onControllerColliderHit(const ControllerColliderHit& hit) override;
    void onTriggerEnter(Collider& other) override;

    void Impact(Vec3 direction, float force) override;
    void AddForce(Vec3 movement) override;
    void SetMovement(Vec3 movement) override;
    void MovePosition(Vec3 newPosition) override;
    void ResizeCollider(float newHeight) override;
    void ResetColliderSize() override;
    bool CanGoBackToOriginalSize() override;
    void CollisionsOn() override;
    void CollisionsOff() override;
    void SetKinematic(bool state) override;
    void HandleFriction() override {}

    virtual void ProcessUpdate();
    virtual void AddInput();
    // The request points at the obstacle whose touch raised the contact flag (at its nearest
    // point to the car); with no such obstacle known, any request does.
    bool intoTouchedObstacle(Vec3 request) const;
    virtual void AddGravity();
    virtual void MoveWithPlatform();
    virtual void ComputeVelocityDelta();
    virtual void MoveCharacterController();
    virtual void DetectNewMovingPlatform();
    virtual void ComputeNewVelocity();
    virtual void StickToTheGround();
    virtual void HandlePush(const ControllerColliderHit& hit, Vec3 hitPosition);
    virtual void GetMovingPlatformVelocity();
    virtual Seq SubstractNewPlatformVelocity();
    virtual bool ShouldMoveWithPlatformThisFrame() const;
    virtual bool IsGroundedTest() const { return _groundNormal.y > 0.01f; }
    virtual void ApplyImpact();

    bool IsSliding() const { return Grounded && SlideOnSteepSurfaces && TooSteep(); }
    bool CollidingAbove() const;
    bool TooSteep() const;

    Vec3 GroundNormal() const { return _groundNormal; }
    GameObject* FollowedPlatform() const { return _movingPlatformCurrentHitCollider.get(); }
    Vec3 MovingPlatformVelocity() const { return _movingPlatformVelocity; }
    uint32_t LastCollisionFlags() const { return _collisionFlags; }

    static void reflect(Reflector<TopDownController3DCar>& r) {
        r.field(FIELD(InputMoveDirection))
            .field(FIELD(UpdateMode))
            .field(FIELD(VelocityTransferMethod))
            .field(FIELD(GroundLayerMask))
            .field(FIELD(ObstaclesLayerMask))
            .field(FIELD(ImpactFalloff))
            .field(FIELD(PushPower))
            .field(FIELD(MaximumFallSpeed))
            .field(FIELD(SlideOnSteepSurfaces))
            .field(FIELD(SlidingSpeed))
            .field(FIELD(SlidingSpeedControl))
            .field(FIELD(SlidingDirectionControl))
            .field(FIELD(_DamageOnTouch))
            .field(FIELD(coliduje))
            .field(FIELD(autobody))
            .field(FIELD(_idealVelocity))
            .field(FIELD(_movePositionDistance));
    }

protected:
    CharacterController& mover() const;
    PhysicsSystem* physics() const;

    Ref<Rigidbody> _rigidBody;
    Ref<CharacterController> _characterController;
    float _originalColliderHeight = 0;
    Vec3 _originalColliderCenter;
    Vec3 _originalSizeRaycastOrigin;
    Ref<Rigidbody> _pushedRigidbody;
    Vec3 _pushDirection;
    Vec3 _groundNormal;
    Vec3 _lastGroundNormal;
    Ref<GameObject> _movingPlatformHitCollider;         // ground touched by the current move
    Ref<GameObject> _movingPlatformCurrentHitCollider;  // the platform being followed
    Vec3 _movingPlatformCurrentHitColliderLocal;
    Vec3 _movingPlatformCurrentGlobalPoint;
    Quat _movingPlatformLocalRotation;
    Quat _movingPlatformGlobalRotation;
    Mat4 _lastMovingPlatformMatrix;
    Vec3 _movingPlatformVelocity;
    bool _newMovingPlatform = false;
    uint32_t _collisionFlags = 0;
    Vec3 _frameVelocity;
    Vec3 _hitPoint;
    Vec3 _lastHitPoint{std::numeric_limits<float>::infinity(), 0, 0};
    Vec3 _newVelocity;
    Vec3 _lastHorizontalVelocity;
    Vec3 _newHorizontalVelocity;
    Vec3 _motion;
    Vec3 _idealDirection;
    Vec3 _horizontalVelocityDelta;
    float _stickyOffset = 0;
    Vec3 _capsulePoint1;
    Vec3 _capsulePoint2;
    Vec3 _movePositionDirection;
    std::optional<RaycastInfo> _movePositionHit;
};

}  // namespace miasto
