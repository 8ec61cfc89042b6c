// Driving a hover car: reads the movement stick, smooths it with an acceleration ramp and hands
// the car controller the velocity the car should have. Direct mode drives along the stick's
// world direction (the orientation ability turns the model); hover mode steers like a tank: the
// stick's x turns the car, its y drives along the car's facing, and the body pitches and rolls.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/framework/CharacterAbility.h"

namespace miasto {

class InputManager;
class TopDownController;

class CharacterCarMovement : public CharacterAbility {
public:
    float WalkSpeed = 6;      // top speed, units/s
    float MovementSpeed = 6;  // speed of this frame; WalkSpeed at every steering run
    float MovementSpeedMultiplier = 1;
    bool ShouldSetMovement = true;  // the steering run happens twice per frame when set
    float IdleThreshold = 0.05f;
    float Acceleration = 10;  // ramp rates per second
    float Deceleration = 10;
    std::vector<Ref<GameObject>> WalkParticles;  // objects with a particle system
    std::vector<Ref<GameObject>> TouchTheGroundParticles;
    std::vector<std::string> TouchTheGroundSfx;

    float _horizontalMovemento = 0;  // raw stick, sampled every physics step
    float _verticalMovemento = 0;
    Vec2 _currentInput;
    Vec2 _normalizedInput;
    Vec2 _lerpedInput;
    float _acceleration = 0;  // ramp level, 0..1
    Vec3 _movementVector;
    bool _walkParticlesPlaying = false;
    Ref<InputManager> _inputManager2;
    Ref<GameObject> kamera;

    bool ModernHoover = false;          // hover (tank) mode
    Ref<GameObject> AutoTransform;      // carries the heading in hover mode
    Ref<GameObject> AutoBodyTransform;  // takes the pitch and roll
    float floatinput = 0;               // heading, degrees
    Ref<GameObject> Player;             // its rotation turns the forward input into a direction
    Vec3 _Gaz;
    Vec3 rot;
    float rotationSpeed = 2.5f;  // degrees of yaw per run at full input
    float tiltSpeed = 0.8f;      // degrees of pitch and roll per run
    float tiltx = 0;
    float tiltz = 0;

    void Initialization() override;
    void InitializeAnimatorParameters() override;
    void ProcessAbility() override;
    void UpdateAnimator() override;
    void OnRespawn() override { ResetSpeed(); }
    void OnDeath() override { StopAbilityUsedSfx(); }
    void fixedUpdate() override;

    virtual void SetMovement(Vec2) {}
    virtual void SetHorizontalMovement(float) {}
    virtual void HandleMovement();
    virtual void SetMovement();  // one steering run
    virtual void CheckJustGotGrounded();
    virtual void Feedbacks();
    virtual void ResetSpeed() { MovementSpeed = WalkSpeed; }

    static void reflect(Reflector<CharacterCarMovement>& r) {
        r.field(FIELD(WalkSpeed))
            .field(FIELD(MovementSpeed))
            .field(FIELD(MovementSpeedMultiplier))
            .field(FIELD(ShouldSetMovement))
            .field(FIELD(IdleThreshold))
            .field(FIELD(Acceleration))
            .field(FIELD(Deceleration))
            .field(FIELD(WalkParticles))
            .field(FIELD(TouchTheGroundParticles))
            .field(FIELD(TouchTheGroundSfx))
            .field(FIELD(_horizontalMovemento))
            .field(FIELD(_verticalMovemento))
            .field(FIELD(_lerpedInput))
            .field(FIELD(_acceleration))
            .field(FIELD(_movementVector))
            .field(FIELD(ModernHoover))
            .field(FIELD(AutoTransform))
            .field(FIELD(AutoBodyTransform))
            .field(FIELD(floatinput))
            .field(FIELD(Player))
            .field(FIELD(rot))
            .field(FIELD(rotationSpeed))
            .field(FIELD(tiltSpeed))
            .field(FIELD(tiltx))
            .field(FIELD(tiltz));
    }

protected:
    void steerHover();
    Ref<TopDownController> _controller;
};

}  // namespace miasto
