/*
 * Settles advert requests and holds their callbacks for a later delivery. A request that is not
 * ready, or arrives while the service is not interactive, goes from show() straight to finish();
 * otherwise it waits in m_playing until finishPlaying() ends it. finish() records the result and
 * queues the callback, which runs when deliverCallbacks() is next called.
 */
#include "platform/services/AdsService.h"

namespace miasto {

const char* adResultName(AdResult r) {
    switch (r) {
        case AdResult::Finished: return "finished";
        case AdResult::Skipped: return "skipped";
        case AdResult::Failed: return "failed";
    }
    return "failed";
}

bool parseAdResult(const std::string& s, AdResult* out) {
    if (s == "finished")
        *out = AdResult::Finished;
    else if (s == "skipped")
        *out = AdResult::Skipped;
    else if (s == "failed")
        *out = AdResult::Failed;
    else
        return false;
    return true;
}

bool AdsService::isReady(const std::string& placement) const {
    if (m_playing) return false;  // one advert at a time
    const auto it = m_readyFor.find(placement);
    // A placement's own answer wins over m_ready, which covers those without one.
    return it == m_readyFor.end() ? m_ready : it->second;
}

void AdsService::setReady(bool ready) {
    m_ready = ready;
    m_readyFor.clear();
}

void AdsService::setReady(const std::string& placement, bool ready) { m_readyFor[placement] = ready; }

void AdsService::show(const std::string& placement, std::function<void(AdResult)> onDone) {
    if (!isReady(placement)) return finish(placement, std::move(onDone), AdResult::Failed);
    if (m_interactive) {
        m_playing = Playing{placement, std::move(onDone)};
        return;
    }
    finish(placement, std::move(onDone), m_result);
}

void AdsService::finishPlaying(AdResult r) {
    if (!m_playing) return;
    // Moved out before the reset, since finish() reads the placement by reference and the reset
    // destroys the stored one.
    Playing p = std::move(*m_playing);
    m_playing.reset();
    finish(p.placement, std::move(p.onDone), r);
}

void AdsService::finish(const std::string& placement, std::function<void(AdResult)> onDone, AdResult r) {
    m_shown.push_back({placement, r});
    if (onDone) m_pending.push_back({std::move(onDone), r});
}

void AdsService::deliverCallbacks() {
    // The queue is taken over first, so a callback that calls show() adds to a fresh list for the
    // next delivery instead of changing the one being walked.
    auto pending = std::move(m_pending);
    m_pending.clear();
    for (auto& [fn, r] : pending) fn(r);
}

}  // namespace miasto
