// What the inventory screen says on the event bus: a slot was picked, used, sold or refused, the
// content changed, the screen opened or closed; plus the framework's game events ("Save") and
// the points a pickup gives.
#pragma once

#include <string>

namespace miasto {

class InventoryItem;
class InventorySlot;

enum class InventoryEventType {
    Select,
    Click,
    UseRequest,
    ItemUsed,
    Drop,
    Destroy,
    Error,
    ContentChanged,
    InventoryOpens,
    InventoryCloses
};

struct InventoryEvent {
    InventoryEventType type;
    InventorySlot* slot = nullptr;
    InventoryItem* item = nullptr;
    std::string inventoryName = {};
    int index = -1;
};

struct GameEvent {
    std::string name;  // "Save", "Load" ...
};

struct PointsEvent {
    int points = 0;
};

}  // namespace miasto
