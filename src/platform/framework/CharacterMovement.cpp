/*
 * Turns movement input into a velocity for the character's controller and derives the walking
 * state from the result. Input is read first, then smoothed towards its target, scaled by speed
 * and handed over; the movement the controller reports back decides between idle, walking and
 * falling. Those changes of state also drive the step sounds and the animator.
 */
#include "platform/framework/CharacterMovement.h"

#include "platform/framework/Character.h"
#include "platform/framework/InputManager.h"
#include "platform/framework/TopDownController.h"
#include "platform/scene/Scene.h"

namespace miasto {

void CharacterMovement::Initialization() {
    m_controller = controller();
    MovementSpeed = WalkSpeed;
    MovementSpeedMultiplier = 1;
    if (_character) _character->MovementState = MovementStates::Idle;
}

void CharacterMovement::InitializeAnimatorParameters() {
    RegisterAnimatorParameter("Speed");
    RegisterAnimatorParameter("Walking");
    RegisterAnimatorParameter("Idle");
}

void CharacterMovement::HandleInput() {
    // Script-driven input and AI characters keep whatever m_input was last given; only a player's
    // is read from the manager.
    if (ScriptDrivenInput || !_character || _character->CharacterType != CharacterTypes::Player) return;
    m_input = _inputManager ? _inputManager->PrimaryMovement : Vec2{};
}

void CharacterMovement::ProcessAbility() {
    TopDownController* c = m_controller.get();
    if (!c || !_character) return;
    // Keeps diagonals from being faster: (1, 1) has length 1.41 and becomes about (0.71, 0.71).
    Vec2 target = Vec2::clampMagnitude(m_input, 1);
    if (MovementForbidden || _character->ConditionState != CharacterStates::Normal) target = Vec2{};

    const float dt = time().deltaTime;
    // A zero or negative rate in either field turns smoothing off for both directions.
    if (Acceleration <= 0 || Deceleration <= 0) {
        m_lerpedInput = target;
    } else {
        const float rate = target.length() >= m_lerpedInput.length() ? Acceleration : Deceleration;
        // Covers a share of the remaining gap each frame: at rate 10 and 0.02 s that is 0.2, so
        // from 0 towards 1 the input goes 0.2, then 0.36.
        m_lerpedInput = Vec2::lerp(m_lerpedInput, target, rate * dt);
    }
    Vec3 movement = Vec3{m_lerpedInput.x, 0, m_lerpedInput.y} * (MovementSpeed * MovementSpeedMultiplier);
    // Standing still means exactly still: no creeping tail of the ramp.
    if (target.length() <= IdleThreshold && movement.length() < IdleThreshold) {
        movement = Vec3{};
        m_lerpedInput = Vec2{};
    }
    // Forbidding movement stops the character at once, while a condition other than Normal only
    // zeroes the target and lets the ramp run down.
    if (MovementForbidden) {
        movement = Vec3{};
        m_lerpedInput = Vec2{};
    }
    c->SetMovement(movement);
    updateMovementState(*c, c->CurrentMovement.length());
}

// The order lets a landing character pass from Falling through Idle to Walking in one call, start
// sound included. States such as Running or Crouching are left alone, except that touching down
// sets Idle whatever came before.
void CharacterMovement::updateMovementState(const TopDownController& c, float movement) {
    MovementStates& state = _character->MovementState;
    if (c.JustGotGrounded) state = MovementStates::Idle;
    // Jumping is not turned into Falling here; it lasts until the landing or until other code
    // changes it.
    if (!c.Grounded && (state == MovementStates::Walking || state == MovementStates::Idle))
        state = MovementStates::Falling;
    if (c.Grounded && state == MovementStates::Falling) state = MovementStates::Idle;
    if (c.Grounded && movement > IdleThreshold && state == MovementStates::Idle) {
        state = MovementStates::Walking;
        PlayAbilityStartSfx();
    }
    if (state == MovementStates::Walking && movement <= IdleThreshold) {
        state = MovementStates::Idle;
        PlayAbilityStopSfx();
    }
    // Checked every call, so the loop also stops when walking ends in a fall, which plays no stop
    // sound.
    if (state == MovementStates::Walking)
        PlayAbilityUsedSfx();
    else
        StopAbilityUsedSfx();
}

void CharacterMovement::UpdateAnimator() {
    TopDownController* c = m_controller.get();
    UpdateAnimatorFloat("Speed", c ? c->CurrentMovement.length() : 0.0f);
    UpdateAnimatorBool("Walking", _character && _character->MovementState == MovementStates::Walking);
    UpdateAnimatorBool("Idle", _character && _character->MovementState == MovementStates::Idle);
}

void CharacterMovement::ResetAbility() {
    // Both are cleared, as a leftover input or ramp would carry the character on after the reset.
    m_input = m_lerpedInput = Vec2{};
    ResetSpeed();
}

}  // namespace miasto
