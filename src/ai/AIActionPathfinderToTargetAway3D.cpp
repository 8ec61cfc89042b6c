/*
 * Passes the brain's target to the character's pathfinder on each run, and clears the pathfinder's
 * Target when the brain has none, so it does not hold on to an old one. Leaving the state zeroes
 * both movement axes. Without a pathfinder PerformAction() does nothing.
 */
#include "ai/AIActionPathfinderToTargetAway3D.h"

#include "ai/CharacterPathfinderAway3D.h"
#include "platform/framework/AIBrain.h"
#include "platform/framework/CharacterMovement.h"
#include "platform/scene/Scene.h"

namespace miasto {

void AIActionPathfinderToTargetAway3D::Initialization() {
    _characterMovement = getComponent<CharacterMovement>();
    _characterPathfinderAway3D = getComponent<CharacterPathfinderAway3D>();
}

void AIActionPathfinderToTargetAway3D::PerformAction() {
    CharacterPathfinderAway3D* p = _characterPathfinderAway3D.get();
    if (!p) return;
    if (GameObject* t = target())
        p->SetNewDestination(t);
    else
        p->Target = nullptr;
}

void AIActionPathfinderToTargetAway3D::OnExitState() {
    AIAction::OnExitState();
    if (CharacterMovement* m = _characterMovement.get()) {
        m->SetHorizontalMovement(0);
        m->SetVerticalMovement(0);
    }
}

}  // namespace miasto
