/*
 * Turns the owner's movement stick into a weapon's aim on each update; without an input manager,
 * or under Script control, CurrentAim keeps its last value.
 */
#include "platform/framework/WeaponAim.h"

#include "platform/framework/Character.h"
#include "platform/framework/InputManager.h"
#include "platform/framework/Weapon.h"
#include "platform/scene/GameObject.h"

namespace miasto {

void WeaponAim::update() {
    if (AimControl == AimControls::Script) return;
    Weapon* weapon = gameObject().getComponentInParent<Weapon>();
    GameObject* owner = weapon ? weapon->Owner.get() : nullptr;
    Character* character = owner ? owner->getComponent<Character>() : gameObject().getComponentInParent<Character>();
    InputManager* input = character ? character->LinkedInputManager.get() : nullptr;
    if (!input) return;
    const Vec2 stick = AimControl == AimControls::PrimaryMovement ? input->PrimaryMovement : input->SecondaryMovement;
    // Stick y becomes world z, so (0, 0.5) aims along (0, 0, 1); the deflection only gates the aim
    // and does not scale it.
    CurrentAim = stick.length() >= MinimumInput ? Vec3{stick.x, 0, stick.y}.normalized() : Vec3{};
}

}  // namespace miasto
