/*
 * Opens the inventory only when the entrance has a canvas.
 */
#include "profile/CarShop.h"

#include "platform/framework/InventoryInputManager.h"

namespace miasto {

void CarShop::openInventory() {
    if (_InventoryCanvas) _InventoryInputManager->OpenInventory();
}

}  // namespace miasto
