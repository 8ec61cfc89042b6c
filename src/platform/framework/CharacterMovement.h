// Walking: turns the movement stick (or the movement an AI sets) into the velocity the character's
// controller is asked for, with a short acceleration ramp, and keeps the movement state (Idle,
// Walking, Falling) in step with the controller. The stick's x walks along world x, its y along
// world z, as the top-down camera sees the city.
#pragma once

#include "platform/core/Math.h"
#include "platform/framework/CharacterAbility.h"

namespace miasto {

class CharacterMovement : public CharacterAbility {
public:
    bool MovementForbidden = false;  // the character stands still (getting into a car)
    float WalkSpeed = 6;             // units/s at full deflection
    float MovementSpeed = 6;         // speed used now; WalkSpeed after initialisation and reset
    float MovementSpeedMultiplier = 1;
    float IdleThreshold = 0.05f;  // input and movement at or below it count as standing
    float Acceleration = 10;      // ramp rates per second; 0 follows the input at once
    float Deceleration = 10;
    bool ScriptDrivenInput = false;  // take the movement set by SetMovement even for a player

    void Initialization() override;
    void InitializeAnimatorParameters() override;
    void HandleInput() override;
    void ProcessAbility() override;
    void UpdateAnimator() override;
    void ResetAbility() override;
    void OnRespawn() override { ResetSpeed(); }
    void OnDeath() override { StopAbilityUsedSfx(); }

    // Movement input in stick space, length clamped to 1 when used (AI and scripts).
    void SetMovement(Vec2 value) { m_input = value; }
    void SetHorizontalMovement(float x) { m_input.x = x; }
    void SetVerticalMovement(float y) { m_input.y = y; }
    Vec2 Input() const { return m_input; }
    void ResetSpeed() { MovementSpeed = WalkSpeed; }

    static void reflect(Reflector<CharacterMovement>& r) {
        r.field(FIELD(MovementForbidden))
            .field(FIELD(WalkSpeed))
            .field(FIELD(MovementSpeed))
            .field(FIELD(MovementSpeedMultiplier))
            .field(FIELD(IdleThreshold))
            .field(FIELD(Acceleration))
            .field(FIELD(Deceleration))
            .field(FIELD(ScriptDrivenInput))
            .op(OP(SetMovement))
            .op(OP(ResetSpeed));
    }

private:
    void updateMovementState(const TopDownController& c, float movement);
    Vec2 m_input;
    Vec2 m_lerpedInput;
    Ref<TopDownController> m_controller;
};

}  // namespace miasto
