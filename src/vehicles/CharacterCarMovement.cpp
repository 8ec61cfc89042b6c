/*
 * Turns the sampled stick into a velocity request for the car's controller and keeps the movement
 * state, sounds, particles and animator in step with it. fixedUpdate stores the raw stick, and
 * ProcessAbility works from the latest sample: state changes first, then steering, then effects.
 * State is judged on the controller's CurrentMovement before this frame's request goes in. The
 * ramp level, smoothed input, heading and tilt carry over from run to run, so the number of
 * steering runs per frame changes how the car handles.
 */
#include "vehicles/CharacterCarMovement.h"

#include "platform/framework/Character.h"
#include "platform/framework/InputManager.h"
#include "platform/framework/SoundManager.h"
#include "platform/framework/TopDownController.h"
#include "platform/scene/Scene.h"
#include "vehicles/ParticleControl.h"

namespace miasto {

void CharacterCarMovement::Initialization() {
    kamera = scene().findWithTag("UiCamera");
    // With no tagged camera this stays null, and fixedUpdate then leaves the stick values as they
    // were.
    _inputManager2 = kamera ? kamera->getComponent<InputManager>() : nullptr;
    _controller = controller();
    MovementSpeed = WalkSpeed;
    if (_character) _character->MovementState = MovementStates::Idle;
    MovementSpeedMultiplier = 1;
    for (const Ref<GameObject>& p : TouchTheGroundParticles) particles::stop(p.get());
    for (const Ref<GameObject>& p : WalkParticles) particles::stop(p.get());
}

void CharacterCarMovement::InitializeAnimatorParameters() {
    RegisterAnimatorParameter("Speed");
    RegisterAnimatorParameter("Walking");
    RegisterAnimatorParameter("Idle");
}

void CharacterCarMovement::fixedUpdate() {
    // Without the interface camera's input manager there is nothing to sample.
    InputManager* in = _inputManager2.get();
    if (!in) return;
    _horizontalMovemento = in->PrimaryMovement.x;
    _verticalMovemento = in->PrimaryMovement.y;
}

void CharacterCarMovement::ProcessAbility() {
    HandleMovement();
    Feedbacks();
}

void CharacterCarMovement::HandleMovement() {
    if (!_character) return;
    MovementStates& state = _character->MovementState;
    // The loop sound follows the state and comes before the permission check, so a car that may
    // not move still has its loop stopped once it is no longer Walking.
    if (state != MovementStates::Walking && AbilityUsedSfxPlaying()) StopAbilityUsedSfx();
    if (state == MovementStates::Walking && !AbilityUsedSfxPlaying()) PlayAbilityUsedSfx();

    if (!AbilityPermitted || _character->ConditionState != CharacterStates::Normal) return;

    TopDownController& c = *_controller;
    // Landing sets Idle first, which lets the checks below move on to Walking in the same frame if
    // the car is already travelling.
    CheckJustGotGrounded();
    if (!c.Grounded && (state == MovementStates::Walking || state == MovementStates::Idle))
        state = MovementStates::Falling;
    // Above the threshold means Walking, at or below it Idle. Both checks read the same length, so
    // a state entered here is not undone by the next check.
    if (c.Grounded && c.CurrentMovement.length() > IdleThreshold && state == MovementStates::Idle) {
        state = MovementStates::Walking;
        PlayAbilityStartSfx();
        PlayAbilityUsedSfx();
    }
    if (state == MovementStates::Walking && c.CurrentMovement.length() <= IdleThreshold) {
        state = MovementStates::Idle;
        PlayAbilityStopSfx();
    }
    // The steering run is meant to happen twice per frame by default: ramp, yaw and tilt are
    // tuned to it.
    if (ShouldSetMovement) SetMovement();
    SetMovement();
}

void CharacterCarMovement::CheckJustGotGrounded() {
    // Overwrites whatever state the car was in, not just Falling.
    if (_controller->JustGotGrounded && _character) _character->MovementState = MovementStates::Idle;
}

void CharacterCarMovement::SetMovement() {
    const float dt = time().deltaTime;
    MovementSpeed = WalkSpeed;
    _movementVector = Vec3{};
    _currentInput = {_horizontalMovemento, _verticalMovemento};
    _normalizedInput = _currentInput.normalized();

    // A zero in either rate turns smoothing off both ways and passes the raw stick, so half a push
    // stays half. The ramp works on the normalised stick instead: (0, 0.5) becomes (0, 1), limited
    // by the ramp level.
    if (Acceleration == 0 || Deceleration == 0) {
        _lerpedInput = _currentInput;
    } else if (_normalizedInput != Vec2{}) {
        // With a rate of 10 and a dt of 0.02, the level goes from 0 to 0.2 in the first run and to
        // 0.36 in the second.
        _acceleration = mathf::lerp(_acceleration, 1, Acceleration * dt);
        _lerpedInput = Vec2::clampMagnitude(_normalizedInput, _acceleration);
    } else {
        // The smoothed input keeps its direction and shrinks. At the same rate and dt, a level of
        // 1 drops to 0.8 and an input of 1 to 0.96.
        _acceleration = mathf::lerp(_acceleration, 0, Deceleration * dt);
        _lerpedInput = Vec2::lerp(_lerpedInput, _lerpedInput * _acceleration, dt * Deceleration);
    }

    if (!ModernHoover) {
        _movementVector = {_lerpedInput.x, 0, _lerpedInput.y};
    } else {
        if (AutoTransform) steerHover();
        _Gaz = {0, 0, _lerpedInput.y};
        // Without a Player the vector keeps the zero set above, so hover mode requests no motion.
        if (GameObject* p = Player.get()) _movementVector = p->transform().rotation() * _Gaz;
    }

    _movementVector *= MovementSpeed * MovementSpeedMultiplier;
    // A multiplier above 1 gets the car to top speed at less input but not past it: 0.5 * 6 * 2
    // gives 6, and full input gives 12, cut back to 6.
    _movementVector = Vec3::clampMagnitude(_movementVector, MovementSpeed);
    // Both the raw stick and the controller's velocity must be small before the request is cut to
    // zero; until then the fading input still drives.
    if (_currentInput.length() <= IdleThreshold && _controller->CurrentMovement.length() < IdleThreshold)
        _movementVector = Vec3{};
    _controller->SetMovement(_movementVector);
}

void CharacterCarMovement::steerHover() {
    // At the default 2.5, full input in two runs turns the car 5 degrees per frame. The sum is not
    // wrapped at 360.
    floatinput += _lerpedInput.x * rotationSpeed;  // per run, not per second

    // The limit is applied before this run's step, so the pitch can pass it by one step: 10
    // becomes 10.8 and is pulled back to 10 at the start of the next run.
    if (tiltx >= 10)
        tiltx = 10;
    else if (tiltx <= -8)
        tiltx = -8;
    if (_lerpedInput.y > 0.1f || _lerpedInput.y < -0.1f) tiltx += _lerpedInput.y * tiltSpeed;
    // Levelling depends on the raw stick being exactly zero, while the step above uses the
    // smoothed input, so both can act just after release.
    if (_verticalMovemento == 0) {
        if (tiltx > 0) tiltx -= tiltSpeed;
        if (tiltx < 0) tiltx += tiltSpeed;
    }

    if (tiltz >= 8)
        tiltz = 8;
    else if (tiltz <= -8)
        tiltz = -8;
    // Roll takes the opposite sign to the input: steering towards positive x lowers tiltz.
    if (_lerpedInput.x > 0.1f || _lerpedInput.x < -0.1f) tiltz -= _lerpedInput.x * tiltSpeed;
    if (_horizontalMovemento == 0) {
        if (tiltz > 0) tiltz -= tiltSpeed;
        if (tiltz < 0) tiltz += tiltSpeed;
    }

    // The heading lags one run: this run applies the previous run's value.
    AutoTransform->transform().setEulerAngles(rot);
    rot = {0, floatinput, 0};
    if (GameObject* body = AutoBodyTransform.get()) body->transform().setLocalEulerAngles({tiltx, 0, tiltz});
}

void CharacterCarMovement::Feedbacks() {
    TopDownController& c = *_controller;
    if (c.Grounded && c.CurrentMovement.length() > IdleThreshold) {
        // The flag makes play and stop run on a change only, not on every frame.
        if (!_walkParticlesPlaying)
            for (const Ref<GameObject>& p : WalkParticles) particles::play(p.get());
        _walkParticlesPlaying = true;
    } else {
        if (_walkParticlesPlaying)
            for (const Ref<GameObject>& p : WalkParticles) particles::stop(p.get());
        _walkParticlesPlaying = false;
    }
    if (c.JustGotGrounded) {
        for (const Ref<GameObject>& p : TouchTheGroundParticles) {
            // Clearing first removes what is left of an earlier landing burst.
            particles::clear(p.get());
            particles::play(p.get());
        }
        for (const std::string& clip : TouchTheGroundSfx) SoundManager::play(scene(), clip, transform().position());
    }
}

void CharacterCarMovement::UpdateAnimator() {
    if (!_character) return;
    UpdateAnimatorFloat("Speed", _controller ? _controller->CurrentMovement.length() : 0.0f);
    // While Falling, both this flag and Idle are false.
    UpdateAnimatorBool("Walking", _character->MovementState == MovementStates::Walking);
    UpdateAnimatorBool("Idle", _character->MovementState == MovementStates::Idle);
}

}  // namespace miasto
