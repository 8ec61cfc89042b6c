// One slot of an inventory display: a button showing the item at its index. Clicking selects it
// (the details panel shows the item); Use and Sell act on the item it holds.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class InventoryDisplay;
class InventoryItem;
class Text;

class InventorySlot : public Component {
public:
    int Index = 0;
    bool SlotEnabled = true;
    Ref<InventoryDisplay> ParentInventoryDisplay;  // the display above it when empty
    Ref<Text> Label;                               // item name and quantity; a child Text when empty
    int ItemPrices = 0;                            // price of the item drawn last

    void start() override;
    void DrawIcon(InventoryItem* item);
    InventoryItem* Item() const;
    void Select();
    void Use();
    void Sell();

    static void reflect(Reflector<InventorySlot>& r);
};

}  // namespace miasto
