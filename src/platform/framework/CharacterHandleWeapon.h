// The weapon a character holds: it equips a copy of a weapon in the character's hand, passes the
// shoot button (or an AI's request) to it, and hands out its aim to the orientation abilities.
//
// The game's additions: bare fists (Piesci) are equipped whenever nothing else is held; while the
// player's drone is out the player holds nothing; a melee weapon model on the body shows while the
// "CyberKatana" is held.
#pragma once

#include <string>

#include "platform/framework/CharacterAbility.h"

namespace miasto {

class Weapon;
class WeaponAim;

class CharacterHandleWeapon : public CharacterAbility {
public:
    Ref<Weapon> InitialWeapon;  // equipped at set-up (a template or an object to copy)
    std::string InitialWeaponID;
    Ref<GameObject> WeaponAttachment;  // the hand; the character itself when empty
    Ref<Weapon> CurrentWeapon;         // the copy in the hand
    bool ShootingHeld = false;

    // The game's.
    Ref<GameObject> Dron;             // the object tagged "Drone"
    Ref<GameObject> player;           // the object named "PlayerA"
    Ref<Weapon> Piesci;               // fists
    Ref<GameObject> BronMeeleWCiele;  // melee weapon model on the body
    std::string weaponIdp;            // id of the weapon last equipped with an id

    void Initialization() override;
    void HandleInput() override;
    void ProcessAbility() override;
    void OnDeath() override { ShootStop(); }

    // Puts a copy of newWeapon in the hand (none empties it) and records its id.
    void ChangeWeapon(Weapon* newWeapon, const std::string& weaponID, bool combo = false);
    void ShootStart();
    // A weapon of the character's own in the hand: bare fists, the fallback, do not count.
    bool HoldsOwnWeapon() const;
    void ShootStop();
    // The aim of the current weapon, or none.
    WeaponAim* weaponAim() const;

    static void reflect(Reflector<CharacterHandleWeapon>& r);

private:
    void Equip(Weapon* newWeapon);
    bool m_holdingFists = false;
    void DropCurrent();
    bool DroneOut() const;
    Ref<GameObject> m_copy;  // the hand's copy, removed when the weapon changes
};

}  // namespace miasto
