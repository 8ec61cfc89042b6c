// The stand-in for the adverts service. Whether a placement is ready is set per placement (or for
// all at once) by the script; how a shown advert ends is the script's set result, delivered on the
// next frame's service callbacks as a real service's would be. In the windowed game the service is
// interactive instead: a shown advert plays as an in-game placeholder (AdvertPanel) until it runs
// out or the player skips it. No advert ever leaves the machine.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace miasto {

enum class AdResult { Finished, Skipped, Failed };
const char* adResultName(AdResult r);
bool parseAdResult(const std::string& s, AdResult* out);

class AdsService {
public:
    static constexpr const char* kDefaultPlacement = "defaultVideo";
    static constexpr const char* kRewardedPlacement = "rewardedVideo";

    bool isReady(const std::string& placement) const;
    // Shows the placement; the callback runs during a later frame's service callbacks.
    void show(const std::string& placement, std::function<void(AdResult)> onDone = {});

    void setReady(bool ready);  // every placement, forgetting per-placement answers
    void setReady(const std::string& placement, bool ready);
    void setResult(AdResult r) { m_result = r; }
    void setInteractive(bool interactive) { m_interactive = interactive; }
    bool interactive() const { return m_interactive; }
    void deliverCallbacks();

    // The advert playing in the interactive service, until finishPlaying() ends it.
    struct Playing {
        std::string placement;
        std::function<void(AdResult)> onDone;
    };
    const std::optional<Playing>& playing() const { return m_playing; }
    void finishPlaying(AdResult r);

    struct Shown {
        std::string placement;
        AdResult result;
    };
    const std::vector<Shown>& shown() const { return m_shown; }

private:
    void finish(const std::string& placement, std::function<void(AdResult)> onDone, AdResult r);
    bool m_ready = true;
    std::map<std::string, bool> m_readyFor;
    AdResult m_result = AdResult::Finished;
    bool m_interactive = false;
    std::optional<Playing> m_playing;
    std::vector<Shown> m_shown;
    std::vector<std::pair<std::function<void(AdResult)>, AdResult>> m_pending;
};

}  // namespace miasto
