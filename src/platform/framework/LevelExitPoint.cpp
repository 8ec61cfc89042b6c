/*
 * Leaves the level by recording what the next one needs and then asking for the load. The point of
 * entry goes into the shared game manager state, where LevelManager picks it up at its start, so
 * it is written before LoadScene.
 */
#include "platform/framework/LevelExitPoint.h"

#include "platform/core/Log.h"
#include "platform/framework/GameManager.h"
#include "platform/framework/LoadingScreen.h"
#include "platform/scene/Collider.h"
#include "platform/scene/Scene.h"
#include "platform/services/AdsService.h"
#include "platform/store/ProfileKeys.h"
#include "platform/store/SettingsStore.h"

namespace miasto {

void LevelExitPoint::GoToNextLevel() {
    if (WyjscieZaReklame) {
        ShowDefaultAd();
        // "NumerGry" is not written on this path, as the game has always done.
    } else if (PierwszaMisja && services().store) {
        services().store->setInt(ProfileKeys::NumerGry, 1);
    }
    if (UsePointsOfEntry) gameManager(services()).nextPointOfEntry = PointOfEntryIndex;
    LoadingScreen::LoadScene(services(), LevelName);
}

// An advert that is not ready is only logged; GoToNextLevel goes on to the load either way.
void LevelExitPoint::ShowDefaultAd() {
    AdsService* ads = services().ads;
    if (ads && ads->isReady(AdsService::kDefaultPlacement))
        ads->show(AdsService::kDefaultPlacement);
    else
        logging::info("Ads not ready for default placement");
}

void LevelExitPoint::onTriggerEnter(Collider& other) {
    // With this off, walking in does nothing and GoToNextLevel has to be called another way.
    if (!AutoActivation) return;
    if (other.gameObject().compareTag("Player")) GoToNextLevel();
}

}  // namespace miasto
