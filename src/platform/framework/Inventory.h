// A named list of item slots. Items placed in the scene's Content are copied into it at start;
// each slot holds its own copy (or none). The inventory hears its display's requests on the
// event bus: a destroy request empties the slot and pays the last shown price, a use request
// uses the item.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class InventoryItem;
struct InventoryEvent;

class Inventory : public Component {
public:
    std::string InventoryName = "MainInventory";
    std::string PlayerID = "Player1";
    int NumberOfSlots = 8;
    std::vector<Ref<InventoryItem>> Content;  // slot contents; none is an empty slot
    int LicznikKasy = 0;                      // money after the last sale
    int ItemPrices = 0;                       // what the last sale paid

    void start() override;

    // Puts quantity copies of the item into slots (stacking up to its maximum); false when full.
    bool AddItem(InventoryItem* item, int quantity = 1);
    void DestroyItem(int index);
    bool UseItem(int index);
    bool UseItem(const std::string& itemID);  // the first slot holding that id
    std::vector<int> InventoryContains(const std::string& itemID) const;
    InventoryItem* ItemAt(int index) const;
    int NumberOfFilledSlots() const;
    static Inventory* FindInventory(Scene& scene, const std::string& name, const std::string& playerID);

    static void reflect(Reflector<Inventory>& r);

private:
    void OnInventoryEvent(const InventoryEvent& e);
    void ContentChanged();
    InventoryItem* CopyIntoSlot(InventoryItem& item);
};

}  // namespace miasto
