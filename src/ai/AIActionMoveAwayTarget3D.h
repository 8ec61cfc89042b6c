// Drives or walks straight away from the brain's target.
#pragma once

#include "platform/core/Math.h"
#include "platform/framework/AIAction.h"

namespace miasto {

class CharacterMovement;

class AIActionMoveAwayTarget3D : public AIAction {
public:
    float MinimumDistance = 1;  // per axis: closer than this, that axis gets no input
    Vec3 _directionToTarget;
    Ref<CharacterMovement> _characterMovement;
    int _numberOfJumps = 0;
    Vec2 _movementVector;

    void Initialization() override;
    void PerformAction() override;
    void OnExitState() override;
    virtual void Move();

    static void reflect(Reflector<AIActionMoveAwayTarget3D>& r) {
        r.field(FIELD(MinimumDistance)).field(FIELD(_directionToTarget)).field(FIELD(_movementVector));
    }
};

}  // namespace miasto
