// A weapon lying on the ground: the player touching it takes it into the hand (with its id) and
// the pickup goes.
#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class Weapon;

class PickableWeapon : public Component {
public:
    Ref<Weapon> WeaponToGive;
    std::string WeaponID;

    void onTriggerEnter(Collider& other) override;

    static void reflect(Reflector<PickableWeapon>& r);
};

}  // namespace miasto
