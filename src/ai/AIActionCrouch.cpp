/*
 * Both actions look up the character's CharacterAiCrouch once in Initialization() and forward each
 * PerformAction() to it, one to Crouch() and the other to CheckExitCrouch(). Without that
 * component they do nothing. Entering the state runs the base class step first.
 */
#include "ai/AIActionCrouch.h"

#include "ai/CharacterAiCrouch.h"
#include "platform/scene/Scene.h"

namespace miasto {

void AIActionCrouch::Initialization() { _CharacterAiCrouch = getComponent<CharacterAiCrouch>(); }

void AIActionCrouch::PerformAction() {
    if (CharacterAiCrouch* c = _CharacterAiCrouch.get()) c->Crouch();
}

void AIActionCrouch::OnEnterState() {
    AIAction::OnEnterState();
    _numberOfCrouchs = 0;
}

void AIActionStopCrouch::Initialization() { _CharacterAiCrouch = getComponent<CharacterAiCrouch>(); }

void AIActionStopCrouch::PerformAction() {
    if (CharacterAiCrouch* c = _CharacterAiCrouch.get()) c->CheckExitCrouch();
}

void AIActionStopCrouch::OnEnterState() {
    AIAction::OnEnterState();
    _numberOfCrouchs = 0;
}

}  // namespace miasto
