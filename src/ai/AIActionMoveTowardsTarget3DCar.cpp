/*
 * Each run finds the tagged player and, unless that object is named "PlayerA", steers towards the
 * brain's target, which is looked up separately. Leaving the state zeroes the input.
 */
#include "ai/AIActionMoveTowardsTarget3DCar.h"

#include "ai/AiSteering.h"
#include "platform/core/Log.h"
#include "platform/framework/AIBrain.h"
#include "platform/scene/Scene.h"

namespace miasto {

void AIActionMoveTowardsTarget3DCar::Initialization() { _characterMovement = getComponent<CharacterMovement>(); }

void AIActionMoveTowardsTarget3DCar::PerformAction() {
    Player = scene().findWithTag("Player");
    GameObject* p = Player.get();
    if (!p) {
        // Nobody tagged "Player" (between scenes, or the player is gone): the last input stays.
        if (!m_warned) logging::warning(describe() + ": no object tagged \"Player\"; the chase waits");
        m_warned = true;
        return;
    }
    // Skipping Move() leaves the input untouched rather than clearing it.
    if (p->name() != "PlayerA") Move();
}

void AIActionMoveTowardsTarget3DCar::Move() {
    GameObject* t = target();
    if (!t) return;
    // With MinimumDistance 1, a target 0.5 away on x and 6 on z gives the movement (0.5, 6), then
    // x is zeroed and the car drives on z alone.
    ai::steerStraight(_characterMovement.get(), transform().position(), t->transform().position(), 1, MinimumDistance,
                      _directionToTarget, _movementVector);
}

void AIActionMoveTowardsTarget3DCar::OnExitState() {
    AIAction::OnExitState();
    if (CharacterMovement* m = _characterMovement.get()) {
        m->SetHorizontalMovement(0);
        m->SetVerticalMovement(0);
    }
}

}  // namespace miasto
