/*
 * Compares the controller's ground movement with a threshold in each ability step and, above it,
 * turns the model towards the controller's current direction. Initialization has to run first,
 * because it fetches the controller and picks the model that ProcessAbility needs.
 */
#include "platform/framework/CharacterOrientation3D.h"

#include "platform/framework/Character.h"
#include "platform/framework/TopDownController.h"
#include "platform/scene/Scene.h"

namespace miasto {

void CharacterOrientation3D::Initialization() {
    m_controller = controller();
    if (!MovementRotatingModel && _character) {
        MovementRotatingModel =
            _character->CharacterModel.get() ? _character->CharacterModel.get() : &_character->gameObject();
    }
}

void CharacterOrientation3D::ProcessAbility() {
    TopDownController* c = m_controller.get();
    GameObject* model = MovementRotatingModel.get();
    if (!ShouldRotateToFaceMovementDirection || !c || !model) return;
    const Vec3 moving{c->CurrentMovement.x, 0, c->CurrentMovement.z};
    // Height is left out of the movement, so falling alone doesn't turn the model.
    if (moving.length() <= MinimumMovement) return;
    const Vec3 facing = Vec3{c->CurrentDirection.x, 0, c->CurrentDirection.z}.normalized();
    if (facing == Vec3{}) return;
    const Quat target = Quat::lookRotation(facing);
    Transform& t = model->transform();
    // At 60 frames a second the default rate of 10 covers a sixth of the remaining turn per frame,
    // so the turn eases out.
    if (RotateToFaceMovementDirectionSpeed <= 0)
        t.setRotation(target);
    else
        t.setRotation(Quat::slerp(t.rotation(), target, RotateToFaceMovementDirectionSpeed * time().deltaTime));
}

}  // namespace miasto
