/*
 * Holds items as copies parented under the inventory's own object, so a slot's quantity can change
 * without touching the item it came from. Requests arrive as bus events or direct calls, are
 * checked through ItemAt(), and change the slots. A completed change ends in ContentChanged(), the
 * signal displays redraw on, so slots must be final before it is sent. Selling also moves money
 * into the settings store.
 */
#include "platform/framework/Inventory.h"

#include <algorithm>
#include <climits>

#include "platform/engine/EventBus.h"
#include "platform/framework/InventoryDetails.h"
#include "platform/framework/InventoryEvents.h"
#include "platform/framework/InventoryItem.h"
#include "platform/scene/ReflectionImpl.h"
#include "platform/scene/Scene.h"
#include "platform/store/ProfileKeys.h"
#include "platform/store/SettingsStore.h"

namespace miasto {

void Inventory::reflect(Reflector<Inventory>& r) {
    r.field(FIELD(InventoryName))
        .field(FIELD(PlayerID))
        .field(FIELD(NumberOfSlots))
        .field(FIELD(Content))
        .field(FIELD(LicznikKasy))
        .field(FIELD(ItemPrices))
        .op(OP(DestroyItem));
}

// The copy is made inactive because it only stores the slot's data under this object.
InventoryItem* Inventory::CopyIntoSlot(InventoryItem& item) {
    GameObject* copy = scene().instantiate(item.gameObject(), &gameObject());
    copy->setActive(false);
    return copy->getComponent<InventoryItem>();
}

void Inventory::start() {
    // Content only grows here: a list already longer than NumberOfSlots keeps its extra slots.
    if (int(Content.size()) < NumberOfSlots) Content.resize(NumberOfSlots);
    // An item already below this object is kept as it is; one from elsewhere is replaced by a
    // copy.
    for (Ref<InventoryItem>& slot : Content)
        if (InventoryItem* item = slot.get(); item && !item->gameObject().isChildOf(&gameObject()))
            slot = CopyIntoSlot(*item);
    if (EventBus* bus = services().events)
        bus->listen<InventoryEvent>(handle(), [this](const InventoryEvent& e) { OnInventoryEvent(e); });
}

// The bus is shared, so the name decides which inventory answers; other event types are ignored.
void Inventory::OnInventoryEvent(const InventoryEvent& e) {
    if (e.inventoryName != InventoryName) return;
    if (e.type == InventoryEventType::Destroy)
        DestroyItem(e.index);
    else if (e.type == InventoryEventType::UseRequest)
        UseItem(e.index);
}

InventoryItem* Inventory::ItemAt(int index) const {
    return index >= 0 && index < int(Content.size()) ? Content[size_t(index)].get() : nullptr;
}

int Inventory::NumberOfFilledSlots() const {
    return int(
        std::count_if(Content.begin(), Content.end(), [](const Ref<InventoryItem>& r) { return r.get() != nullptr; }));
}

// Indices come out in ascending order, which UseItem(itemID) relies on to take the first match.
std::vector<int> Inventory::InventoryContains(const std::string& itemID) const {
    std::vector<int> out;
    for (size_t i = 0; i < Content.size(); ++i)
        if (InventoryItem* item = Content[i].get(); item && item->ItemID == itemID) out.push_back(int(i));
    return out;
}

void Inventory::ContentChanged() {
    if (EventBus* bus = services().events)
        bus->trigger(InventoryEvent{InventoryEventType::ContentChanged, nullptr, nullptr, InventoryName, -1});
}

// What fits stays in even when the result is false. With one slot holding 3 of at most 4 and one
// empty slot, adding 6 moves 1, then 4, and returns false with 1 left over.
bool Inventory::AddItem(InventoryItem* item, int quantity) {
    if (!item || quantity <= 0) return false;
    // Stack onto slots of the same item first, then fill empty slots.
    for (Ref<InventoryItem>& slot : Content) {
        InventoryItem* held = slot.get();
        if (!held || held->ItemID != item->ItemID || held->Quantity >= held->MaximumStack) continue;
        const int moved = std::min(quantity, held->MaximumStack - held->Quantity);
        held->Quantity += moved;
        quantity -= moved;
        if (quantity == 0) break;
    }
    for (Ref<InventoryItem>& slot : Content) {
        if (quantity == 0) break;
        if (slot.get()) continue;
        InventoryItem* copy = CopyIntoSlot(*item);
        // The floor of 1 makes an item with a maximum of 0 take one slot per piece; otherwise
        // empty copies would fill the slots.
        copy->Quantity = std::min(quantity, std::max(item->MaximumStack, 1));
        quantity -= copy->Quantity;
        slot = copy;
    }
    ContentChanged();
    return quantity == 0;
}

void Inventory::DestroyItem(int index) {
    InventoryItem* item = ItemAt(index);
    if (!item) return;
    scene().destroy(&item->gameObject());
    Content[size_t(index)] = nullptr;
    // A sale pays the price of the item last shown in a details panel.
    ItemPrices = InventoryDetails::_ItemPrice;
    if (SettingsStore* store = services().store) {
        // The sum is formed in 64 bits and cut to 32, so it wraps instead of overflowing a signed
        // int: 2147483647 + 1 becomes -2147483648.
        const int64_t money = int64_t(store->getInt(ProfileKeys::LicznikKasy)) + ItemPrices;
        LicznikKasy = int32_t(uint32_t(uint64_t(money)));
        store->setInt(ProfileKeys::LicznikKasy, LicznikKasy);
    }
    ContentChanged();
}

bool Inventory::UseItem(int index) {
    InventoryItem* item = ItemAt(index);
    if (!item || !item->Usable) return false;
    if (!item->Use(PlayerID)) return false;
    // Listeners get the item pointer, so this goes out before consumption may destroy the item.
    if (EventBus* bus = services().events)
        bus->trigger(InventoryEvent{InventoryEventType::ItemUsed, nullptr, item, InventoryName, index});
    if (item->Consumable) {
        // A negative ConsumeQuantity counts as 0, so using an item cannot enlarge its stack. A
        // stack of 3 consuming 2 keeps 1; the next use empties the slot.
        item->Quantity -= std::max(item->ConsumeQuantity, 0);
        if (item->Quantity <= 0) {
            scene().destroy(&item->gameObject());
            Content[size_t(index)] = nullptr;
        }
    }
    ContentChanged();
    return true;
}

bool Inventory::UseItem(const std::string& itemID) {
    const std::vector<int> found = InventoryContains(itemID);
    return !found.empty() && UseItem(found.front());
}

Inventory* Inventory::FindInventory(Scene& scene, const std::string& name, const std::string& playerID) {
    for (Inventory* inv : scene.findObjectsOfType<Inventory>())
        if (inv->InventoryName == name && inv->PlayerID == playerID) return inv;
    return nullptr;
}

}  // namespace miasto
