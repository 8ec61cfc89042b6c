// The stand-in for the adverts service: whether a placement is ready and how a shown advert ends
// are set by the script (or by the player in the windowed game); results come back on the next
// frame's service callbacks, as a real service's would.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace miasto {

enum class AdResult { Finished, Skipped, Failed };
const char* adResultName(AdResult r);
bool parseAdResult(const std::string& s, AdResult* out);

class AdsService {
public:
    static constexpr const char* kDefaultPlacement = "defaultVideo";

    bool isReady(const std::string& placement) const;
    // Shows the placement; the callback runs during the next frame's service callbacks.
    void show(const std::string& placement, std::function<void(AdResult)> onDone = {});

    void setReady(bool ready) { m_ready = ready; }
    void setResult(AdResult r) { m_result = r; }
    void deliverCallbacks();

    struct Shown {
        std::string placement;
        AdResult result;
    };
    const std::vector<Shown>& shown() const { return m_shown; }

private:
    bool m_ready = true;
    AdResult m_result = AdResult::Finished;
    std::vector<Shown> m_shown;
    std::vector<std::pair<std::function<void(AdResult)>, AdResult>> m_pending;
};

}  // namespace miasto
