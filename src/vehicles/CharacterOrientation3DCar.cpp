/*
 * Turns one model towards the direction of travel and one towards the weapon's aim, and expresses
 * the car's velocity in a model's own axes. In each run the two RotateToFace methods only store
 * target directions, and RotateModel then applies them, the weapon's last, so the aim wins when
 * both use the same model. lateUpdate works out the relative speeds after that, and UpdateAnimator
 * passes on the values stored last. The movement target survives between runs, while the weapon
 * target is cleared at the start of each.
 */
#include "vehicles/CharacterOrientation3DCar.h"

#include "platform/framework/Character.h"
#include "platform/framework/CharacterHandleWeapon.h"
#include "platform/framework/InputManager.h"
#include "platform/framework/TopDownController.h"
#include "platform/framework/WeaponAim.h"
#include "platform/scene/Scene.h"

namespace miasto {

namespace {
// Compares squared length, so the limit is a length of about 0.00001: (0.001, 0, 0) squares to
// 0.000001 and passes.
bool nonZero(Vec3 v) { return v.sqrLength() >= 1e-10f; }
// Facing a vector too short to have a direction keeps the current rotation.
void face(GameObject& model, Vec3 forward) {
    if (forward.normalized() == Vec3{}) return;
    model.transform().setForward(forward);
}
}  // namespace

void CharacterOrientation3DCar::Initialization() {
    _controller = controller();
    GameObject* model = _character ? _character->CharacterModel.get() : nullptr;
    // Both models fall back to the character's, so by default they are the same object. With no
    // character and nothing assigned they stay null, which works only while RotationMode leaves
    // them unused.
    if (!MovementRotatingModel) MovementRotatingModel = model;
    _characterHandleWeapon = getComponent<CharacterHandleWeapon>();
    if (!WeaponRotatingModel) WeaponRotatingModel = model;
}

void CharacterOrientation3DCar::InitializeAnimatorParameters() {
    RegisterAnimatorParameter("RelativeForwardSpeed");
    RegisterAnimatorParameter("RelativeLateralSpeed");
    RegisterAnimatorParameter("RelativeForwardSpeedNormalized");
    RegisterAnimatorParameter("RelativeLateralSpeedNormalized");
}

void CharacterOrientation3DCar::ProcessAbility() {
    CharacterAbility::ProcessAbility();
    RotateToFaceMovementDirection();
    RotateToFaceWeaponDirection();
    RotateModel();
}

void CharacterOrientation3DCar::RotateToFaceMovementDirection() {
    if (!ShouldRotateToFaceMovementDirection) return;
    if (RotationMode != RotationModes::MovementDirection && RotationMode != RotationModes::Both) return;
    // Reached only when the mode asks for movement facing, so the default None needs no model.
    GameObject& model = *MovementRotatingModel;
    const Vec3 direction = _controller->CurrentDirection;
    const float t = RotateToFaceMovementDirectionSpeed * time().deltaTime;
    switch (MovementRotationSpeed) {
        case RotationSpeeds::Instant:
            if (nonZero(direction)) _newMovementModelRotation = direction;
            break;
        case RotationSpeeds::Smooth:
            // Each run covers a share of what is left of the turn. At speed 10 and a dt of 0.02, t
            // is 0.2, and going from (0, 0, 1) towards (1, 0, 0) gives (0.2, 0, 0.8), about 14
            // degrees. If the direction drops to zero midway, the turn stops where it is.
            if (nonZero(direction)) _newMovementModelRotation = Vec3::lerp(model.transform().forward(), direction, t);
            break;
        case RotationSpeeds::SmoothAbsolute:
            // A normalised vector has length 1 or 0, so a threshold of 0.5 accepts any direction
            // that has a length. The remembered one lets the turn finish after the car stops.
            if (direction.normalized().length() >= AbsoluteThresholdMovement) _lastMovement = direction;
            if (nonZero(_lastMovement))
                _newMovementModelRotation = Vec3::lerp(model.transform().forward(), _lastMovement, t);
            break;
    }
    // Read before RotateModel runs, so both values show the model as it stood before this run's
    // turn.
    ModelDirection = model.transform().forward().normalized();
    ModelAngles = model.transform().eulerAngles();
}

void CharacterOrientation3DCar::RotateToFaceWeaponDirection() {
    // Clearing first means every early return below leaves a zero target, which RotateModel skips.
    _newWeaponModelRotation = Vec3{};
    if (!ShouldRotateToFaceWeaponDirection) return;
    if (RotationMode != RotationModes::WeaponDirection && RotationMode != RotationModes::Both) return;
    CharacterHandleWeapon* handler = _characterHandleWeapon.get();
    WeaponAim* aim = handler ? handler->weaponAim() : nullptr;
    if (!aim) return;
    // With the aim on the secondary stick, a centred stick leaves the weapon model alone, even in
    // SmoothAbsolute with an aim still remembered.
    if (aim->AimControl == AimControls::SecondaryMovement && _inputManager &&
        _inputManager->SecondaryMovement == Vec2{})
        return;
    _rotationDirection = aim->CurrentAim.normalized();
    GameObject& model = *WeaponRotatingModel;
    const float t = RotateToFaceWeaponDirectionSpeed * time().deltaTime;
    switch (WeaponRotationSpeed) {
        case RotationSpeeds::Instant:
            if (nonZero(_rotationDirection)) _newWeaponModelRotation = _rotationDirection;
            break;
        case RotationSpeeds::Smooth:
            if (nonZero(_rotationDirection))
                _newWeaponModelRotation = Vec3::lerp(model.transform().forward(), _rotationDirection, t);
            break;
        case RotationSpeeds::SmoothAbsolute:
            // The last usable aim is kept so that the turn can go on while the current aim has no
            // direction.
            if (_rotationDirection.normalized().length() >= AbsoluteThresholdWeapon) _lastAim = _rotationDirection;
            if (nonZero(_lastAim)) _newWeaponModelRotation = Vec3::lerp(model.transform().forward(), _lastAim, t);
            break;
    }
}

void CharacterOrientation3DCar::RotateModel() {
    // The stored movement target is applied again on every run, so the model is held to it even
    // when no new direction comes in.
    if (nonZero(_newMovementModelRotation)) face(*MovementRotatingModel, _newMovementModelRotation);
    if (nonZero(_newWeaponModelRotation)) face(*WeaponRotatingModel, _newWeaponModelRotation);
}

// Done late so that the models have already turned and the speeds refer to this frame's facing.
void CharacterOrientation3DCar::lateUpdate() { ComputeRelativeSpeeds(); }

void CharacterOrientation3DCar::ComputeRelativeSpeeds() {
    // The choice depends on whether the character has a weapon handler, not on whether a weapon is
    // in use.
    GameObject* model = _characterHandleWeapon ? WeaponRotatingModel.get() : MovementRotatingModel.get();
    TopDownController* c = _controller.get();
    if (!model || !c) return;
    // For an unscaled model facing +x, a velocity of (6, 0, 0) becomes (0, 0, 6): forward speed 6,
    // lateral 0, and 1 and 0 once normalised.
    _relativeSpeed = model->transform().inverseTransformVector(c->CurrentMovement);
    _relativeSpeedNormalized = _relativeSpeed.normalized();
}

void CharacterOrientation3DCar::UpdateAnimator() {
    // In the model's axes z is forward and x is sideways, so reversing gives a negative forward
    // speed.
    UpdateAnimatorFloat("RelativeForwardSpeed", _relativeSpeed.z);
    UpdateAnimatorFloat("RelativeLateralSpeed", _relativeSpeed.x);
    UpdateAnimatorFloat("RelativeForwardSpeedNormalized", _relativeSpeedNormalized.z);
    UpdateAnimatorFloat("RelativeLateralSpeedNormalized", _relativeSpeedNormalized.x);
}

}  // namespace miasto
