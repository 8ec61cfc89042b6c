/*
 * Keeps one weapon in a character's hand and passes trigger presses to it. Changing weapon
 * releases the trigger, removes the old copy, then instantiates the new template under the hand
 * and makes the character its owner. Each frame the state is reconciled with the drone, the fists
 * and the melee model on the body. An empty weapon id stands for the fists, and several of the
 * checks rest on that.
 */
#include "platform/framework/CharacterHandleWeapon.h"

#include "platform/framework/Character.h"
#include "platform/framework/InputManager.h"
#include "platform/framework/Weapon.h"
#include "platform/framework/WeaponAim.h"
#include "platform/input/Input.h"
#include "platform/scene/ReflectionImpl.h"
#include "platform/scene/Scene.h"

namespace miasto {

void CharacterHandleWeapon::reflect(Reflector<CharacterHandleWeapon>& r) {
    r.field(FIELD(InitialWeapon))
        .field(FIELD(InitialWeaponID))
        .field(FIELD(WeaponAttachment))
        .field(FIELD(CurrentWeapon))
        .field(FIELD(ShootingHeld))
        .field(FIELD(Dron))
        .field(FIELD(player))
        .field(FIELD(Piesci))
        .field(FIELD(BronMeeleWCiele))
        .field(FIELD(weaponIdp))
        .op(OP(ShootStart))
        .op(OP(ShootStop));
}

WeaponAim* CharacterHandleWeapon::weaponAim() const {
    Weapon* weapon = CurrentWeapon.get();
    return weapon ? weapon->gameObject().getComponentInChildren<WeaponAim>(true) : nullptr;
}

bool CharacterHandleWeapon::DroneOut() const {
    GameObject* d = Dron.get();
    return d && d->activeInHierarchy();
}

void CharacterHandleWeapon::Initialization() {
    Dron = scene().findWithTag("Drone");
    // With no initial weapon the hand may stay empty here; ProcessAbility() fills it with the
    // fists.
    if (Weapon* initial = InitialWeapon.get()) ChangeWeapon(initial, InitialWeaponID);
    // The hand is only set up for the weapon when no drone is out.
    if (Weapon* w = CurrentWeapon.get(); w && !DroneOut())
        w->SetOwner(_character ? &_character->gameObject() : &gameObject());
    player = scene().find("PlayerA");
}

void CharacterHandleWeapon::HandleInput() {
    // Only players read the button; an AI's requests come straight through ShootStart() and
    // ShootStop().
    if (!_inputManager || !_character || _character->CharacterType != CharacterTypes::Player) return;
    Input* in = services().input;
    if (!in || !_inputManager->InputDetectionActive) return;
    if (in->getButtonDown("Shoot")) ShootStart();
    if (in->getButtonUp("Shoot")) ShootStop();
}

void CharacterHandleWeapon::ProcessAbility() {
    // Looked up every frame, so a drone that appears or goes after set-up is noticed.
    Dron = scene().findWithTag("Drone");
    const bool droneOut = DroneOut();
    if (!CurrentWeapon && !droneOut && Piesci) ChangeWeapon(Piesci.get(), "");
    // Only a weapon held under an empty id, as the fists are, gives way to the drone; one with an
    // id stays in the hand.
    if (droneOut && gameObject().name() == "PlayerA" && weaponIdp.empty() && CurrentWeapon) {
        // The hand stays empty while the drone flies; the fists come back once it is gone.
        ShootStop();
        DropCurrent();
    }
    // An empty id matches neither branch, so the model on the body stays as it was last set.
    if (weaponIdp == "CyberKatana") {
        if (GameObject* m = BronMeeleWCiele.get()) m->setActive(true);
    } else if (!weaponIdp.empty()) {
        if (GameObject* m = BronMeeleWCiele.get()) m->setActive(false);
    }
    // Lets go of the trigger when the character is frozen, stunned or killed in mid-fire;
    // ShootStart() refuses new shots in those states.
    if (ShootingHeld && _character && _character->ConditionState != CharacterStates::Normal) ShootStop();
}

void CharacterHandleWeapon::DropCurrent() {
    if (Weapon* w = CurrentWeapon.get()) {
        w->TurnWeaponOff();
        // Only copies made for the hand are ours to remove.
        if (&w->gameObject() == m_copy.get()) scene().destroy(&w->gameObject());
    }
    CurrentWeapon = nullptr;
}

bool CharacterHandleWeapon::HoldsOwnWeapon() const { return CurrentWeapon && !m_holdingFists; }

void CharacterHandleWeapon::Equip(Weapon* newWeapon) {
    // Compared with the template, as the copy made below is a different object.
    m_holdingFists = newWeapon == Piesci.get();
    GameObject* hand = WeaponAttachment.get();
    GameObject& owner = _character ? _character->gameObject() : gameObject();
    if (!hand) hand = &owner;
    GameObject& original = newWeapon->gameObject();
    GameObject* copy = scene().instantiate(original, hand);
    // The template's local pose is its grip, so it is applied again relative to the hand.
    copy->transform().setLocalPosition(original.transform().localPosition());
    copy->transform().setLocalRotation(original.transform().localRotation());
    // The template may be switched off in the scene; its copy must not be.
    copy->setActive(true);
    Weapon* w = copy->getComponent<Weapon>();
    if (!w) {
        scene().destroy(copy);
        return;
    }
    w->SetOwner(&owner);
    CurrentWeapon = w;
    // Remembered so that DropCurrent() can tell this copy from a weapon placed in the scene, which
    // it leaves undestroyed.
    m_copy = copy;
}

// The order matters: the release must reach the old weapon, and the old copy must go before
// Equip() overwrites the references to it. Passing no weapon falls back to the fists unless a
// drone is out.
void CharacterHandleWeapon::ChangeWeapon(Weapon* newWeapon, const std::string& weaponID, bool /*combo*/) {
    ShootStop();
    DropCurrent();
    if (newWeapon) {
        Equip(newWeapon);
        weaponIdp = weaponID;
        return;
    }
    if (!DroneOut()) {
        if (Weapon* fists = Piesci.get()) {
            Equip(fists);
            weaponIdp.clear();
        }
        if (GameObject* m = BronMeeleWCiele.get()) m->setActive(false);
    }
}

void CharacterHandleWeapon::ShootStart() {
    // Tested here as well, since callers from outside do not pass through the character's
    // permission check.
    if (!AbilityPermitted) return;
    if (_character && _character->ConditionState != CharacterStates::Normal) return;
    Weapon* w = CurrentWeapon.get();
    if (!w) return;
    ShootingHeld = true;
    w->WeaponInputStart();
}

void CharacterHandleWeapon::ShootStop() {
    // Cleared even with an empty hand, so the flag cannot outlive the weapon it was set for.
    ShootingHeld = false;
    if (Weapon* w = CurrentWeapon.get()) w->WeaponInputStop();
}

}  // namespace miasto
