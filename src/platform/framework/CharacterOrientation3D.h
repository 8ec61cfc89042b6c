// Turns a character's model to face the way it walks. The model is MovementRotatingModel, else
// the character's model, else the character's own object.
#pragma once

#include "platform/core/Math.h"
#include "platform/framework/CharacterAbility.h"

namespace miasto {

class CharacterOrientation3D : public CharacterAbility {
public:
    bool ShouldRotateToFaceMovementDirection = true;
    float RotateToFaceMovementDirectionSpeed = 10;  // turn rate per second; 0 snaps
    float MinimumMovement = 0.05f;                  // slower movement keeps the facing
    Ref<GameObject> MovementRotatingModel;

    void Initialization() override;
    void ProcessAbility() override;

    static void reflect(Reflector<CharacterOrientation3D>& r) {
        r.field(FIELD(ShouldRotateToFaceMovementDirection))
            .field(FIELD(RotateToFaceMovementDirectionSpeed))
            .field(FIELD(MinimumMovement))
            .field(FIELD(MovementRotatingModel));
    }

private:
    Ref<TopDownController> m_controller;
};

}  // namespace miasto
