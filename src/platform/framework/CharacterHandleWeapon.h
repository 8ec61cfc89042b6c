// The weapon a character holds. Its aim, when the weapon has one, is what orientation abilities
// turn the weapon model towards.
#pragma once

#include "platform/framework/CharacterAbility.h"

namespace miasto {

class WeaponAim;

class CharacterHandleWeapon : public CharacterAbility {
public:
    Ref<GameObject> CurrentWeapon;

    // The aim of the current weapon, or none.
    WeaponAim* weaponAim() const;

    static void reflect(Reflector<CharacterHandleWeapon>& r) { r.field(FIELD(CurrentWeapon)); }
};

}  // namespace miasto
