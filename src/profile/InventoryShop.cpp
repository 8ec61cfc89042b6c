/*
 * Hands the opening straight to the inventory input manager.
 */
#include "profile/InventoryShop.h"

#include "platform/framework/InventoryInputManager.h"

namespace miasto {

void InventoryShop::openInventory() { _InventoryInputManager->OpenInventory(); }

}  // namespace miasto
