/*
 * Each run steers along the negated offset to the brain's target through ai::steerStraight(). From
 * the origin, a target at (3, 0, 4) gives the movement (-3, -4).
 */
#include "ai/AIActionMoveAwayTarget3D.h"

#include "ai/AiSteering.h"
#include "platform/framework/AIBrain.h"
#include "platform/scene/Scene.h"

namespace miasto {

void AIActionMoveAwayTarget3D::Initialization() { _characterMovement = getComponent<CharacterMovement>(); }

void AIActionMoveAwayTarget3D::PerformAction() { Move(); }

void AIActionMoveAwayTarget3D::Move() {
    GameObject* t = target();
    if (!t) return;
    ai::steerStraight(_characterMovement.get(), transform().position(), t->transform().position(), -1, MinimumDistance,
                      _directionToTarget, _movementVector);
}

// Zeroes both axes so that the flight input does not carry over into the next state.
void AIActionMoveAwayTarget3D::OnExitState() {
    AIAction::OnExitState();
    if (CharacterMovement* m = _characterMovement.get()) {
        m->SetHorizontalMovement(0);
        m->SetVerticalMovement(0);
    }
}

}  // namespace miasto
