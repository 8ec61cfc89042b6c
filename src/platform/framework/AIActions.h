// The framework's own AI actions, for brains written in scenes.
#pragma once

#include "platform/core/Math.h"
#include "platform/framework/AIAction.h"

namespace miasto {

class CharacterMovement;

// Stands by: a state that only waits for its transitions.
class AIActionDoNothing : public AIAction {};

// Walks straight at the brain's target over the ground plane; an axis closer than
// MinimumDistance gets no input. The input is the distance itself: the walking movement limits it.
class AIActionMoveTowardsTarget3D : public AIAction {
public:
    float MinimumDistance = 1;  // units, per axis

    void Initialization() override;
    void PerformAction() override;
    void OnExitState() override;

    static void reflect(Reflector<AIActionMoveTowardsTarget3D>& r) { r.field(FIELD(MinimumDistance)); }

private:
    Ref<CharacterMovement> m_movement;
};

}  // namespace miasto
