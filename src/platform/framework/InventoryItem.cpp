/*
 * Answers use and drop requests with the item's own flags; the health item first raises the
 * player's health, then returns the base answer, which Inventory::UseItem() needs to be true
 * before it consumes anything.
 */
#include "platform/framework/InventoryItem.h"

#include "platform/core/Log.h"
#include "platform/framework/Health.h"
#include "platform/scene/Scene.h"

namespace miasto {

bool InventoryItem::Use(const std::string&) { return Usable; }

bool InventoryItem::Drop(const std::string&) { return Droppable; }

bool InventoryHealthItem::Use(const std::string& playerID) {
    if (GameObject* p = scene().find("PlayerA"))
        if (Health* h = p->getComponent<Health>()) {
            // At or above InitialHealth no bonus is added.
            if (h->CurrentHealth < h->InitialHealth) h->CurrentHealth += HealthBonus;
            h->OdswiezPasek();
        }
    const bool used = InventoryItem::Use(playerID);
    logging::info("increase character's health by " + std::to_string(HealthBonus));
    return used;
}

}  // namespace miasto
