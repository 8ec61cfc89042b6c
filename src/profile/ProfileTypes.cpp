/*
 * Enters the profile's component classes in the shared type registry, each under a string name.
 * That name is a literal, so renaming a class does not change it. The component headers only
 * forward-declare types their Ref fields point to, such as FeedbackPlayer, and the platform
 * includes here supply the definitions.
 */
#include "profile/ProfileTypes.h"

#include "platform/anim/Animator.h"
#include "platform/framework/FeedbackPlayer.h"
#include "platform/framework/Health.h"
#include "platform/framework/InputManager.h"
#include "platform/framework/InventoryInputManager.h"
#include "platform/physics/CharacterController.h"
#include "platform/scene/ReflectionImpl.h"
#include "platform/ui/HealthBar.h"
#include "platform/ui/UiElements.h"
#include "profile/AutoHealthPicker.h"
#include "profile/BramaLevel.h"
#include "profile/CarShop.h"
#include "profile/ClearPlayerProfile.h"
#include "profile/DoorHousSpawn.h"
#include "profile/DoorSliding.h"
#include "profile/FurnitureActivator.h"
#include "profile/InventoryShop.h"
#include "profile/ItemShop.h"
#include "profile/KeyPickerToart.h"
#include "profile/KupDom.h"

namespace miasto {
void registerProfileTypes() {
    // The reference matters: plain auto would ask for a copy of the registry and fill that
    // instead.
    auto& t = TypeRegistry::instance();
    t.add<ClearPlayerProfile>("ClearPlayerProfile");
    // Houses, the city gate and key cards.
    t.add<DoorSliding>("DoorSliding");
    t.add<KupDom>("KupDom");
    t.add<BramaLevel>("BramaLevel");
    t.add<DoorHousSpawn>("DoorHousSpawn");
    t.add<KeyPickerToart>("KeyPickerToart");
    t.add<FurnitureActivator>("FurnitureActivator");
    t.add<AutoHealthPicker>("AutoHealthPicker");
    // Shop counters.
    t.add<InventoryShop>("InventoryShop");
    // ShopEntrance has no entry because its request and openInventory are pure virtual, so it
    // cannot be created itself.
    t.add<CarShop>("CarShop");
    t.add<ItemShop>("ItemShop");
}
}  // namespace miasto
