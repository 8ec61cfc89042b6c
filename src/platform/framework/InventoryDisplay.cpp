/*
 * Connects a set of slots to one inventory: it finds the inventory by name and player, listens for
 * its content changes and has each slot draw the item at its index. The slots are collected and
 * given their parent before the first Redraw().
 */
#include "platform/framework/InventoryDisplay.h"

#include "platform/engine/EventBus.h"
#include "platform/framework/Inventory.h"
#include "platform/framework/InventoryDetails.h"
#include "platform/framework/InventoryEvents.h"
#include "platform/framework/InventorySlot.h"
#include "platform/scene/ReflectionImpl.h"
#include "platform/scene/Scene.h"

namespace miasto {

void InventoryDisplay::reflect(Reflector<InventoryDisplay>& r) {
    r.field(FIELD(TargetInventoryName))
        .field(FIELD(PlayerID))
        .field(FIELD(TargetInventory))
        .field(FIELD(SlotContainer))
        .field(FIELD(Details))
        .field(FIELD(CurrentlyBeingMovedItemIndex))
        .op(OP(Redraw));
}

// The search repeats on each call until it succeeds, then the result is kept.
Inventory* InventoryDisplay::TheInventory() {
    if (!TargetInventory) TargetInventory = Inventory::FindInventory(scene(), TargetInventoryName, PlayerID);
    return TargetInventory.get();
}

void InventoryDisplay::start() {
    if (SlotContainer.empty())
        for (InventorySlot* s : gameObject().getComponentsInChildren<InventorySlot>(true)) SlotContainer.push_back(s);
    // A slot that already names a parent display keeps it.
    for (const Ref<InventorySlot>& s : SlotContainer)
        if (InventorySlot* slot = s.get(); slot && !slot->ParentInventoryDisplay) slot->ParentInventoryDisplay = this;
    if (EventBus* bus = services().events)
        bus->listen<InventoryEvent>(handle(), [this](const InventoryEvent& e) {
            if (e.type == InventoryEventType::ContentChanged && e.inventoryName == TargetInventoryName) Redraw();
        });
    Redraw();
}

// The slot's own Index picks the item, not its place in SlotContainer. Without an inventory each
// slot draws as empty.
void InventoryDisplay::Redraw() {
    Inventory* inv = TheInventory();
    for (const Ref<InventorySlot>& s : SlotContainer)
        if (InventorySlot* slot = s.get()) slot->DrawIcon(inv ? inv->ItemAt(slot->Index) : nullptr);
}

}  // namespace miasto
