/*
 * Turns button presses into scene loads, stored choices and pause events. GoToLevel branches on
 * the stored "NumerGry", which LevelExitPoint sets to 1; at zero it swaps the panels, and the two
 * choice buttons then store the character and load the same LevelName.
 */
#include "platform/framework/LevelSelector.h"

#include "platform/engine/EventBus.h"
#include "platform/framework/GameManager.h"
#include "platform/framework/LoadingScreen.h"
#include "platform/scene/Scene.h"
#include "platform/store/ProfileKeys.h"
#include "platform/store/SettingsStore.h"

namespace miasto {

namespace {
void setActive(Ref<GameObject>& o, bool a) {
    if (GameObject* g = o.get()) g->setActive(a);
}
}  // namespace

void LevelSelector::GoToLevel() {
    // Without a settings store this reads as 0, so the character choice is shown.
    Numergry = services().store ? services().store->getInt(ProfileKeys::NumerGry) : 0;
    if (Numergry != 0) {
        LoadingScreen::LoadScene(services(), LevelName);
        return;
    }
    // No first mission finished yet: offer the character choice instead.
    setActive(postac, false);
    setActive(facet, true);
    setActive(dziewczyna, true);
    setActive(Canvas1, false);
    setActive(Canvas2, true);
}

// Stores 0 for this character, 1 for the other, before the load is requested.
void LevelSelector::GoToLevelFacet() {
    if (services().store) services().store->setInt(ProfileKeys::NumerPostaci, 0);
    LoadingScreen::LoadScene(services(), LevelName);
}

void LevelSelector::GoToLevelDziewczyna() {
    if (services().store) services().store->setInt(ProfileKeys::NumerPostaci, 1);
    LoadingScreen::LoadScene(services(), LevelName);
}

// Loads no scene: the restart itself is left to whoever listens for RespawnStartedEvent.
void LevelSelector::RestartLevel() {
    if (EventBus* bus = services().events) {
        bus->trigger(UnPauseEvent{});
        bus->trigger(RespawnStartedEvent{});
    }
    gameManager(services()).paused = false;
}

void LevelSelector::ReloadLevel() {
    if (EventBus* bus = services().events) bus->trigger(UnPauseEvent{});
    gameManager(services()).paused = false;
    LoadingScreen::ReloadCurrent(services());
}

}  // namespace miasto
