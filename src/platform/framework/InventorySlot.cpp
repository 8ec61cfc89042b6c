/*
 * Connects one on-screen slot to the inventory behind its display. The slot keeps no item of its
 * own: Item() looks it up by Index through the display at every call, so Select, Use and Sell act
 * on what is there at that moment. Results go out as InventoryEvents on the bus, carrying the
 * slot, the item and the target inventory's name.
 */
#include "platform/framework/InventorySlot.h"

#include "platform/engine/EventBus.h"
#include "platform/framework/Inventory.h"
#include "platform/framework/InventoryDetails.h"
#include "platform/framework/InventoryDisplay.h"
#include "platform/framework/InventoryEvents.h"
#include "platform/framework/InventoryInputManager.h"
#include "platform/framework/InventoryItem.h"
#include "platform/scene/ReflectionImpl.h"
#include "platform/scene/Scene.h"
#include "platform/store/ProfileKeys.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/UiElements.h"

namespace miasto {

void InventorySlot::reflect(Reflector<InventorySlot>& r) {
    r.field(FIELD(Index))
        .field(FIELD(SlotEnabled))
        .field(FIELD(ParentInventoryDisplay))
        .field(FIELD(Label))
        .field(FIELD(ItemPrices))
        .op(OP(Select))
        .op(OP(Use))
        .op(OP(Sell));
}

void InventorySlot::start() {
    if (!ParentInventoryDisplay) ParentInventoryDisplay = gameObject().getComponentInParent<InventoryDisplay>();
    if (!Label) Label = gameObject().getComponentInChildren<Text>(true);
}

// Null when the display, its inventory or the item is missing; callers treat all three as an empty
// slot.
InventoryItem* InventorySlot::Item() const {
    InventoryDisplay* d = ParentInventoryDisplay.get();
    Inventory* inv = d ? d->TheInventory() : nullptr;
    return inv ? inv->ItemAt(Index) : nullptr;
}

// Three of an item read "Name x3", a single one just "Name". A null item clears the label but
// leaves ItemPrices and the stored price as they were.
void InventorySlot::DrawIcon(InventoryItem* item) {
    if (Text* t = Label.get())
        t->text =
            item ? (item->Quantity > 1 ? item->ItemName + " x" + std::to_string(item->Quantity) : item->ItemName) : "";
    if (!item) return;
    ItemPrices = item->ItemPrice;
    if (SettingsStore* store = services().store) store->setInt(ProfileKeys::ItemPrice, ItemPrices);
}

// Works on an empty slot too: the details panel and the event then receive a null item.
void InventorySlot::Select() {
    if (GameObject* canvas = scene().findWithTag("InventoryCanvas"))
        if (auto* im = canvas->getComponent<InventoryInputManager>()) im->CurrentlySelectedInventorySlot = this;
    InventoryDisplay* d = ParentInventoryDisplay.get();
    if (InventoryDetails* details = d ? d->Details.get() : nullptr) details->FillDetailsFields(Item());
    if (EventBus* bus = services().events)
        bus->trigger(InventoryEvent{InventoryEventType::Select, this, Item(), d ? d->TargetInventoryName : "", Index});
}

// Only asks for the use: a filled slot raises UseRequest, an empty one Error, and the quantity is
// not touched here.
void InventorySlot::Use() {
    if (!SlotEnabled) return;
    InventoryDisplay* d = ParentInventoryDisplay.get();
    EventBus* bus = services().events;
    if (!bus || !d) return;
    InventoryItem* item = Item();
    bus->trigger(InventoryEvent{item ? InventoryEventType::UseRequest : InventoryEventType::Error, this, item,
                                d->TargetInventoryName, Index});
}

void InventorySlot::Sell() {
    if (!SlotEnabled) return;
    InventoryDisplay* d = ParentInventoryDisplay.get();
    EventBus* bus = services().events;
    const std::string name = d ? d->TargetInventoryName : "";
    InventoryItem* item = Item();
    if (!item) {
        if (bus) bus->trigger(InventoryEvent{InventoryEventType::Error, this, nullptr, name, Index});
        return;
    }
    // The item's own Drop decides first; a refusal ends the sale with no event.
    if (!item->Drop(d ? d->PlayerID : "")) return;
    if (d) d->CurrentlyBeingMovedItemIndex = -1;
    if (bus) bus->trigger(InventoryEvent{InventoryEventType::Destroy, this, item, name, Index});
}

}  // namespace miasto
