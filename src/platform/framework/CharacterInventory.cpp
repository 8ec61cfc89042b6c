/*
 * Finds the character's main inventory by name and player id, searching afresh each call.
 */
#include "platform/framework/CharacterInventory.h"

#include "platform/framework/Inventory.h"
#include "platform/scene/Scene.h"

namespace miasto {

Inventory* CharacterInventory::MainInventory() const {
    return Inventory::FindInventory(scene(), MainInventoryName, PlayerID);
}

}  // namespace miasto
