/*
 * Mirrors the ads service's playing advert on a panel and ends it by countdown or skip. update()
 * compares the service's state with m_playing to notice a new advert, counts left down and reports
 * Finished at zero; Skip() reports Skipped.
 */
#include "platform/services/AdvertPanel.h"

#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/scene/Services.h"
#include "platform/scene/Time.h"
#include "platform/services/AdsService.h"

namespace miasto {

void AdvertPanel::update() {
    AdsService* ads = services().ads;
    const bool playing = ads && ads->playing().has_value();
    // Refilled only on the change from idle to playing; doing it each frame would hold the
    // countdown at its start.
    if (playing && !m_playing) left = length;
    m_playing = playing;
    GameObject* p = panel.get();
    if (p && p->activeSelf() != playing) p->setActive(playing);
    if (!playing) return;
    // Real time: a paused game still lets the advert run out.
    left -= time().unscaledDeltaTime;
    const bool rewarded = ads->playing()->placement == AdsService::kRewardedPlacement;
    if (Text* t = countdown.get()) {
        // Rounded up, so 0.2 seconds left still reads 1 s.
        const int secs = left > 0 ? static_cast<int>(std::ceil(left)) : 0;
        t->text = (rewarded ? "Reward in " : "Advert ends in ") + std::to_string(secs) + " s";
    }
    if (left <= 0) {
        ads->finishPlaying(AdResult::Finished);
        m_playing = false;
        if (p) p->setActive(false);
    }
}

void AdvertPanel::Skip() {
    if (AdsService* ads = services().ads) ads->finishPlaying(AdResult::Skipped);
    // Cleared here too, so an advert shown before the next update() counts as new and gets the
    // full length.
    m_playing = false;
    if (GameObject* p = panel.get()) p->setActive(false);
}

}  // namespace miasto
