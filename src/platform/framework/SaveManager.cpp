/*
 * Switches one confirmation panel on and off around the wipe; a panel that is not set is skipped,
 * so the wipe itself does not depend on it.
 */
#include "platform/framework/SaveManager.h"

#include "platform/core/Log.h"
#include "platform/framework/GameManager.h"
#include "platform/scene/Scene.h"
#include "platform/store/SettingsStore.h"

namespace miasto {

void SaveManager::start() {
    if (GameObject* p = ConfirmPanel.get()) p->setActive(false);
}

void SaveManager::AskResetAllSaves() {
    if (GameObject* p = ConfirmPanel.get()) p->setActive(true);
}

void SaveManager::CancelResetAllSaves() {
    if (GameObject* p = ConfirmPanel.get()) p->setActive(false);
}

void SaveManager::ResetAllSaves() {
    gameManager(services()).nextPointOfEntry = -1;
    // Without a store only the point of entry is reset; the steps below still run.
    if (SettingsStore* store = services().store) store->deleteAll();
    logging::info("All saves reset: the next start is a first run");
    if (GameObject* p = ConfirmPanel.get()) p->setActive(false);
}

}  // namespace miasto
