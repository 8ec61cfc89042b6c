// The police chase: drives straight at the brain's target, but only while the player is in a car.
// Once the player is on foot again the car keeps the input it had.
#pragma once

#include "platform/core/Math.h"
#include "platform/framework/AIAction.h"

namespace miasto {

class CharacterMovement;
class CharacterCarMovement;

class AIActionMoveTowardsTarget3DCar : public AIAction {
public:
    float MinimumDistance = 1;  // per axis: closer than this, that axis gets no input
    Vec3 _directionToTarget;
    Ref<CharacterMovement> _characterMovement;
    Ref<CharacterCarMovement> _characterCarMovement;
    int _numberOfJumps = 0;
    Vec2 _movementVector;
    Ref<GameObject> Player;  // the object tagged "Player", looked up at every run

    void Initialization() override;
    void PerformAction() override;
    void OnExitState() override;
    virtual void Move();

    static void reflect(Reflector<AIActionMoveTowardsTarget3DCar>& r) {
        r.field(FIELD(MinimumDistance))
            .field(FIELD(_directionToTarget))
            .field(FIELD(_movementVector))
            .field(FIELD(Player));
    }

private:
    bool m_warned = false;
};

}  // namespace miasto
