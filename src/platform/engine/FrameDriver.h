// Drives the engine frame by frame, headless or in a window: the script's due steps before each
// frame, its snapshots, the frame and time limits, the frame times from a clock, and the final
// dump. The window hooks in its own work around each frame (events before, sounds and the swap
// after); a recorder, when one is attached, writes down what the player did.
#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace miasto {

class Engine;
class FrameClock;
class ReplayRecorder;
class Script;

struct FrameLimits {
    std::optional<uint64_t> frames;
    std::optional<double> seconds;  // of game time, before the time scale
    // With no limit, a headless run ends when its script does, or after 10 s without one; a
    // windowed run goes on until the player quits. A bounded clock (a replay) ends the run when it
    // runs out, whatever the script.
    bool untilQuit = false;
};

struct FrameHooks {
    std::function<bool()> stopped;              // the front end is done (a screenshot saved)
    std::function<void(float dt)> beforeFrame;  // the window's events, the player's settings
    std::function<void()> afterFrame;           // the frame's sounds, the swap
    std::function<void()> scriptFinished;       // once, when the script's last step has run
    std::function<void()> ending;               // once, as the run ends
};

class FrameDriver {
public:
    FrameDriver(Engine& engine, FrameClock& clock, Script* script = nullptr, FrameLimits limits = {});
    void setHooks(FrameHooks hooks) { m_hooks = std::move(hooks); }
    void setRecorder(ReplayRecorder* recorder) { m_recorder = recorder; }

    // One frame, with the script's due steps first; false once the run has ended (a quit, a
    // limit, the end of the script or of the clock), and from then on it does nothing.
    bool step();
    void run();
    bool ended() const { return m_ended; }

    // The state now, with every snapshot taken so far.
    nlohmann::json dump() const;

private:
    bool limitReached() const;
    bool end();

    Engine& m_engine;
    FrameClock& m_clock;
    Script* m_script;
    FrameLimits m_limits;
    FrameHooks m_hooks;
    ReplayRecorder* m_recorder = nullptr;
    nlohmann::json m_snapshots = nlohmann::json::object();
    bool m_scriptFinishedSeen = false;
    bool m_ended = false;
};

// A whole headless run with a fixed frame time; the final dump as text when asked for.
std::string runHeadless(Engine& engine, Script* script, FrameLimits limits = {}, float dt = 1.0f / 60.0f,
                        bool wantDump = true);

}  // namespace miasto
