/*
 * Runs the advert buttons against the adverts service. A rewarded advert is shown with a callback,
 * whose result goes through HandleShowResult() and reaches F_Reward() if the advert finished.
 * Plain adverts are shown without a callback, so nothing depends on how they end. When a placement
 * isn't ready, the request is logged and dropped, not queued.
 */
#include "frontend/AdsManagerMoj.h"

#include "frontend/GamesServiceScript.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Services.h"
#include "platform/services/AdsService.h"
#include "profile/ProfileKeys.h"

namespace miasto {

void AdsManagerMoj::ShowRewardedAd() {
    AdsService* ads = services().ads;
    const std::string placement = AdsService::kRewardedPlacement;
    if (!ads || !ads->isReady(placement)) {
        logging::info("Ads not ready for placement '" + placement + "'");
        return;
    }
    // The answer comes between frames; one for a component destroyed meanwhile is dropped.
    Ref<AdsManagerMoj> self(this);
    // The callback holds a Ref and not a bare this, because the component may be gone by the time
    // the advert ends.
    ads->show(placement, [self](AdResult result) {
        if (AdsManagerMoj* me = self.get())
            me->HandleShowResult(result);
        else
            logging::warning("ads: result for a destroyed AdsManagerMoj dropped");
    });
}

void AdsManagerMoj::HandleShowResult(AdResult result) {
    switch (result) {
        // The one result that pays; skipped and failed adverts leave the crystals and the buttons
        // as they were.
        case AdResult::Finished:
            logging::info("The ad was successfully shown.");
            F_Reward();
            break;
        case AdResult::Skipped: logging::info("The ad was skipped before reaching the end."); break;
        case AdResult::Failed: logging::error("The ad failed to be shown."); break;
    }
}

void AdsManagerMoj::F_Reward() {
    Profile::add(*services().store, ProfileKeys::Crystals, 1);
    ButtonRewarding->setActive(false);
    ButtonRewarding2->setActive(false);
}

// The score is posted first, so it goes out even when no advert is ready.
void AdsManagerMoj::ShowDefaultAd() {
    Poziomints = Profile::get(*services().store, ProfileKeys::SocialLevel);
    GamesServiceScript::AddScoreToLeaderboard("leaderboard_highest_rank_players", Poziomints);
    ShowDefaultAdQuit();
}

void AdsManagerMoj::ShowDefaultAdQuit() {
    AdsService* ads = services().ads;
    if (ads && ads->isReady(AdsService::kDefaultPlacement))
        ads->show(AdsService::kDefaultPlacement);
    else
        logging::info("Ads not ready for default placement");
}

}  // namespace miasto
