// Hands the brain's target to the character's CharacterPathfinderAway3D every frame, so the path
// is worked out again from where the character stands now.
#pragma once

#include "platform/framework/AIAction.h"

namespace miasto {

class CharacterMovement;
class CharacterPathfinderAway3D;

class AIActionPathfinderToTargetAway3D : public AIAction {
public:
    Ref<CharacterMovement> _characterMovement;
    Ref<CharacterPathfinderAway3D> _characterPathfinderAway3D;

    void Initialization() override;
    void PerformAction() override;
    void OnExitState() override;
};

}  // namespace miasto
