// An item the inventory holds, as data: a template (or object) with this component is the item's
// description, and an inventory keeps copies of it, each with its own quantity.
#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class InventoryItem : public Component {
public:
    std::string ItemID;
    std::string ItemName;
    std::string ShortDescription;  // a sellable item's is its price
    std::string Description;
    std::string Icon;
    int Quantity = 1;
    int MaximumStack = 1;
    bool Usable = false;
    bool Consumable = true;  // a use takes ConsumeQuantity away
    int ConsumeQuantity = 1;
    bool Droppable = true;
    int ItemPrice = 0;  // what selling it pays

    // Returns whether the use happened.
    virtual bool Use(const std::string& playerID);
    // Whether the item may leave the inventory.
    virtual bool Drop(const std::string& playerID);

    static void reflect(Reflector<InventoryItem>& r) {
        r.field(FIELD(ItemID))
            .field(FIELD(ItemName))
            .field(FIELD(ShortDescription))
            .field(FIELD(Description))
            .field(FIELD(Icon))
            .field(FIELD(Quantity))
            .field(FIELD(MaximumStack))
            .field(FIELD(Usable))
            .field(FIELD(Consumable))
            .field(FIELD(ConsumeQuantity))
            .field(FIELD(Droppable))
            .field(FIELD(ItemPrice));
    }
};

// Heals the character named "PlayerA" when used below its starting health (not capped).
class InventoryHealthItem : public InventoryItem {
public:
    int HealthBonus = 10;

    bool Use(const std::string& playerID) override;

    static void reflect(Reflector<InventoryHealthItem>& r) { r.field(FIELD(HealthBonus)); }
};

}  // namespace miasto
