#include "platform/framework/CharacterHandleWeapon.h"

#include "platform/framework/WeaponAim.h"
#include "platform/scene/GameObject.h"

namespace miasto {

WeaponAim* CharacterHandleWeapon::weaponAim() const {
    GameObject* weapon = CurrentWeapon.get();
    return weapon ? weapon->getComponentInChildren<WeaponAim>(true) : nullptr;
}

}  // namespace miasto
