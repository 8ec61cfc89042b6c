// Shows an inventory's content in its slots and the selected item in its details panel; redrawn
// whenever the inventory says its content changed.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class Inventory;
class InventoryDetails;
class InventorySlot;

class InventoryDisplay : public Component {
public:
    std::string TargetInventoryName = "MainInventory";
    std::string PlayerID = "Player1";
    Ref<Inventory> TargetInventory;                 // found by name when empty
    std::vector<Ref<InventorySlot>> SlotContainer;  // the slots below it when empty
    Ref<InventoryDetails> Details;
    int CurrentlyBeingMovedItemIndex = -1;

    void start() override;
    void Redraw();
    Inventory* TheInventory();

    static void reflect(Reflector<InventoryDisplay>& r);
};

}  // namespace miasto
