#pragma once
#include <cstdint>
#include <optional>
#include <string>
namespace miasto {
class Engine;
class ReplayRecorder;
class Script;
// Where a windowed run stops by itself: after so many frames or so much game time.
struct WindowedLimits {
    std::optional<uint64_t> frames;
    std::optional<double> seconds;
};
// Runs the game in a window until the player quits, the script quits, a limit is reached (or the
// script ends, with a screenshot asked for); a screenshot is the last frame shown. A recorder,
// when given, writes the session down. Returns the final dump when asked.
std::string runWindowed(Engine& engine, Script* script, const std::string& screenshotPath, bool wantDump,
                        const WindowedLimits& limits = {}, ReplayRecorder* recorder = nullptr);
}  // namespace miasto
