// Turns a hover car's model to face its travel direction (direct driving mode) and a weapon
// model to face the aim, and after every frame publishes the requested velocity in the model's
// own axes to the animator.
#pragma once

#include <array>

#include "platform/core/Math.h"
#include "platform/framework/CharacterAbility.h"

namespace miasto {

class CharacterHandleWeapon;
class TopDownController;

class CharacterOrientation3DCar : public CharacterAbility {
public:
    enum class RotationModes { None, MovementDirection, WeaponDirection, Both };
    friend auto enumNames(RotationModes) { return std::array{"None", "MovementDirection", "WeaponDirection", "Both"}; }
    enum class RotationSpeeds { Instant, Smooth, SmoothAbsolute };
    friend auto enumNames(RotationSpeeds) { return std::array{"Instant", "Smooth", "SmoothAbsolute"}; }

    RotationModes RotationMode = RotationModes::None;
    bool ShouldRotateToFaceMovementDirection = true;
    RotationSpeeds MovementRotationSpeed = RotationSpeeds::Instant;
    Ref<GameObject> MovementRotatingModel;          // the character's model when left empty
    float RotateToFaceMovementDirectionSpeed = 10;  // per second
    float AbsoluteThresholdMovement = 0.5f;
    Vec3 ModelDirection;  // movement model's forward after the frame
    Vec3 ModelAngles;     // its world Euler angles
    bool ShouldRotateToFaceWeaponDirection = true;
    RotationSpeeds WeaponRotationSpeed = RotationSpeeds::Instant;
    Ref<GameObject> WeaponRotatingModel;
    float RotateToFaceWeaponDirectionSpeed = 10;
    float AbsoluteThresholdWeapon = 0.5f;

    Ref<CharacterHandleWeapon> _characterHandleWeapon;
    Vec3 _rotationDirection;
    Vec3 _lastMovement;
    Vec3 _lastAim;
    Vec3 _relativeSpeed;
    Vec3 _relativeSpeedNormalized;
    Vec3 _newMovementModelRotation;  // kept between frames: a car that stops keeps facing
    Vec3 _newWeaponModelRotation;

    void Initialization() override;
    void InitializeAnimatorParameters() override;
    void ProcessAbility() override;
    void UpdateAnimator() override;
    void lateUpdate() override;

    virtual void RotateToFaceMovementDirection();
    virtual void RotateToFaceWeaponDirection();
    virtual void RotateModel();
    virtual void ComputeRelativeSpeeds();

    static void reflect(Reflector<CharacterOrientation3DCar>& r) {
        r.field(FIELD(RotationMode))
            .field(FIELD(ShouldRotateToFaceMovementDirection))
            .field(FIELD(MovementRotationSpeed))
            .field(FIELD(MovementRotatingModel))
            .field(FIELD(RotateToFaceMovementDirectionSpeed))
            .field(FIELD(AbsoluteThresholdMovement))
            .field(FIELD(ModelDirection))
            .field(FIELD(ModelAngles))
            .field(FIELD(ShouldRotateToFaceWeaponDirection))
            .field(FIELD(WeaponRotationSpeed))
            .field(FIELD(WeaponRotatingModel))
            .field(FIELD(RotateToFaceWeaponDirectionSpeed))
            .field(FIELD(AbsoluteThresholdWeapon))
            .field(FIELD(_relativeSpeed))
            .field(FIELD(_relativeSpeedNormalized));
    }

protected:
    Ref<TopDownController> _controller;
};

}  // namespace miasto
