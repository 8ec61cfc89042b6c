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
    if (s == "finished") *out = AdResult::Finished;
    else if (s == "skipped") *out = AdResult::Skipped;
    else if (s == "failed") *out = AdResult::Failed;
    else return false;
    return true;
}

bool AdsService::isReady(const std::string&) const { return m_ready; }

void AdsService::show(const std::string& placement, std::function<void(AdResult)> onDone) {
    AdResult r = m_ready ? m_result : AdResult::Failed;
    m_shown.push_back({placement, r});
    if (onDone) m_pending.push_back({std::move(onDone), r});
}

void AdsService::deliverCallbacks() {
    auto pending = std::move(m_pending);
    m_pending.clear();
    for (auto& [fn, r] : pending) fn(r);
}

}  // namespace miasto
