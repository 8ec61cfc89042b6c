/*
 * Keeps an AI character's crouching and crawling states, with the speed and collider size that go
 * with them. Crouch enters the state, ProcessAbility then picks between the two states from the
 * controller's movement, and CheckExitCrouch leaves it and resets speed and collider. The state is
 * held in the character's MovementState, so DetermineState and CheckExitCrouch do nothing while it
 * is neither of the two.
 */
#include "ai/CharacterAiCrouch.h"

#include "platform/framework/Character.h"
#include "platform/framework/CharacterMovement.h"
#include "platform/framework/InputManager.h"
#include "platform/framework/TopDownController.h"
#include "platform/scene/Scene.h"

namespace miasto {

bool CharacterAiCrouch::crouched() const {
    return _character &&
        (_character->MovementState == MovementStates::Crouching ||
         _character->MovementState == MovementStates::Crawling);
}

float CharacterAiCrouch::horizontalInput() const { return _inputManager ? _inputManager->PrimaryMovement.x : 0.0f; }

CharacterMovement* CharacterAiCrouch::movement() const {
    return _character ? _character->FindAbility<CharacterMovement>() : nullptr;
}

void CharacterAiCrouch::Initialization() {
    InATunnel = false;
    // Positions are recorded as the objects stand now, so this has to run before OffsetObjects
    // shifts them.
    if (!ObjectsToOffset.empty()) {
        _objectsToOffsetOriginalPositions.clear();
        for (const Ref<GameObject>& o : ObjectsToOffset)
            if (GameObject* g = o.get()) _objectsToOffsetOriginalPositions.push_back(g->transform().localPosition());
    }
}

void CharacterAiCrouch::InitializeAnimatorParameters() {
    RegisterAnimatorParameter("Crouching");
    RegisterAnimatorParameter("Crawling");
}

void CharacterAiCrouch::HandleInput() {
    if (_inputManager && _inputManager->CrouchButtonDown()) Crouch();
}

void CharacterAiCrouch::ProcessAbility() { DetermineState(); }

// Needs the permission flag, a character in the Normal condition and a grounded controller;
// otherwise it returns before anything has changed.
void CharacterAiCrouch::Crouch() {
    TopDownController* c = controller();
    if (!AbilityPermitted || !_character || _character->ConditionState != CharacterStates::Normal || !c || !c->Grounded)
        return;
    // The sounds mark the entry only: a repeated call while already down sets state, collider and
    // speed again in silence.
    if (!crouched()) {
        PlayAbilityStartSfx();
        PlayAbilityUsedSfx();
    }
    _character->MovementState = MovementStates::Crouching;
    // Only the x input is looked at here, and it reads as 0 without an input manager.
    // DetermineState later decides from the controller's whole movement.
    if (horizontalInput() != 0 && CrawlAuthorized) _character->MovementState = MovementStates::Crawling;
    if (ResizeColliderWhenCrouched) c->ResizeCollider(CrouchedColliderHeight);
    if (CharacterMovement* m = movement()) {
        m->MovementSpeed = CrawlSpeed;
        if (!CrawlAuthorized) m->MovementSpeed = 0;
    }
}

void CharacterAiCrouch::DetermineState() {
    if (!crouched()) return;
    TopDownController* c = controller();
    // A missing controller counts as standing still, which gives Crouching.
    const bool moving = c && c->CurrentMovement.length() > 0;
    _character->MovementState = moving && CrawlAuthorized ? MovementStates::Crawling : MovementStates::Crouching;
}

void CharacterAiCrouch::CheckExitCrouch() {
    if (!crouched()) return;
    TopDownController* c = controller();
    // Without a controller nothing can block standing up. With no room, state, speed and collider
    // stay as they are and InATunnel stays set, so the caller has to try again later.
    const bool room = !c || c->CanGoBackToOriginalSize();
    InATunnel = !room;
    if (!room) return;
    if (CharacterMovement* m = movement()) m->ResetSpeed();
    StopAbilityUsedSfx();
    PlayAbilityStopSfx();
    _character->MovementState = MovementStates::Idle;
    if (c) c->ResetColliderSize();
}

// Not called by the ability itself. The recorded positions skip empty entries, so entries are
// matched by their place among the set ones, and never past the end.
void CharacterAiCrouch::OffsetObjects() {
    size_t recorded = 0;
    for (const Ref<GameObject>& o : ObjectsToOffset) {
        GameObject* g = o.get();
        if (!g) continue;
        if (recorded >= _objectsToOffsetOriginalPositions.size()) break;
        // Left at its default in any other state, so the goal is then the recorded position
        // itself.
        Vec3 offset;
        if (_character && _character->MovementState == MovementStates::Crouching)
            offset = OffsetCrouch;
        else if (_character && _character->MovementState == MovementStates::Crawling)
            offset = OffsetCrawl;
        const Vec3 goal = _objectsToOffsetOriginalPositions[recorded++] + offset;
        // Covers a share of the remaining way each frame: at OffsetSpeed 5 and a frame of 0.02 s
        // that is one tenth, so the motion slows down near the goal.
        g->transform().setLocalPosition(
            Vec3::lerp(g->transform().localPosition(), goal, time().deltaTime * OffsetSpeed));
    }
}

void CharacterAiCrouch::UpdateAnimator() {
    UpdateAnimatorBool("Crouching", _character && _character->MovementState == MovementStates::Crouching);
    UpdateAnimatorBool("Crawling", _character && _character->MovementState == MovementStates::Crawling);
}

}  // namespace miasto
