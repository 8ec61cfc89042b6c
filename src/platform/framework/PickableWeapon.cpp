/*
 * Hands a weapon to the player on contact and switches the pickup off. The exchange happens only
 * when the character can hold a weapon and one is set; otherwise the pickup stays.
 */
#include "platform/framework/PickableWeapon.h"

#include "platform/framework/Character.h"
#include "platform/framework/CharacterHandleWeapon.h"
#include "platform/framework/InputManager.h"
#include "platform/framework/Weapon.h"
#include "platform/scene/Collider.h"
#include "platform/scene/ReflectionImpl.h"
#include "platform/scene/Scene.h"

namespace miasto {

void PickableWeapon::reflect(Reflector<PickableWeapon>& r) { r.field(FIELD(WeaponToGive)).field(FIELD(WeaponID)); }

void PickableWeapon::onTriggerEnter(Collider& other) {
    if (!isActiveAndEnabled()) return;
    // Searches upwards, so a collider on a child of the character counts too.
    Character* c = other.gameObject().getComponentInParent<Character>();
    if (!c || c->CharacterType != CharacterTypes::Player || !c->gameObject().compareTag("Player")) return;
    CharacterHandleWeapon* hands = c->FindAbility<CharacterHandleWeapon>();
    Weapon* weapon = WeaponToGive.get();
    if (!hands || !weapon) return;
    hands->ChangeWeapon(weapon, WeaponID);
    gameObject().setActive(false);
}

}  // namespace miasto
