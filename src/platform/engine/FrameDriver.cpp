/*
 * Runs the engine frame by frame until a limit, a hook, the script, the clock or the game ends the
 * run. Each step checks the limits, lets the script act, takes a frame time from the clock and
 * passes it to the engine. The recorder is paused around the script and the engine's frame, so it
 * is open only between them.
 */
#include "platform/engine/FrameDriver.h"

#include "platform/engine/Dump.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FrameClock.h"
#include "platform/engine/ReplayRecorder.h"
#include "platform/engine/Script.h"

namespace miasto {

namespace {
constexpr double kDefaultSeconds = 10.0;
}

FrameDriver::FrameDriver(Engine& engine, FrameClock& clock, Script* script, FrameLimits limits)
    : m_engine(engine),
      m_clock(clock),
      m_script(script),
      m_limits(limits) {}

// The first limit that applies decides alone: with both frames and seconds set, seconds is
// ignored. The default length counts only when there is no limit, no script and no bounded clock.
bool FrameDriver::limitReached() const {
    const uint64_t f = m_engine.framesRun();
    if (m_limits.frames) return f >= *m_limits.frames;
    if (m_limits.seconds) return m_engine.elapsed() + 1e-9 >= *m_limits.seconds;
    if (m_limits.untilQuit || m_clock.bounded()) return false;
    if (m_script) return m_script->finished();
    return m_engine.elapsed() + 1e-9 >= kDefaultSeconds;
}

// The flag makes the recorder finish and the ending hook run once, however often step is called
// afterwards. Returns false so that step can return it directly.
bool FrameDriver::end() {
    if (!m_ended) {
        m_ended = true;
        if (m_recorder) m_recorder->finish(m_engine);
        if (m_hooks.ending) m_hooks.ending();
    }
    return false;
}

bool FrameDriver::step() {
    if (m_ended) return false;
    if ((m_hooks.stopped && m_hooks.stopped()) || m_engine.quitRequested() || limitReached()) return end();
    if (m_script) {
        if (m_recorder) m_recorder->pause();
        m_script->runDue(m_engine, m_engine.framesRun(), m_engine.elapsed(),
                         [this](const std::string& name) { m_snapshots[name] = dumpState(m_engine); });
        if (m_recorder) m_recorder->resume();
        if (m_script->quitRequested()) {
            m_engine.quit();
            return end();
        }
        if (m_script->finished() && !m_scriptFinishedSeen) {
            m_scriptFinishedSeen = true;
            if (m_hooks.scriptFinished) m_hooks.scriptFinished();
        }
    }
    // Asked only after the other reasons to stop, so a recorded clock does not use up a time for a
    // frame that never runs.
    const std::optional<float> dt = m_clock.next();
    if (!dt) return end();
    if (m_hooks.beforeFrame) m_hooks.beforeFrame(*dt);
    if (m_recorder) {
        m_recorder->frame(*dt);
        m_recorder->pause();  // what the game itself sets during the frame is not the player's
    }
    m_engine.frame(*dt);
    if (m_recorder) m_recorder->resume();
    if (m_hooks.afterFrame) m_hooks.afterFrame();
    return true;
}

void FrameDriver::run() {
    while (step()) {}
}

nlohmann::json FrameDriver::dump() const {
    nlohmann::json d = dumpState(m_engine);
    d["snapshots"] = m_snapshots;
    return d;
}

std::string runHeadless(Engine& engine, Script* script, FrameLimits limits, float dt, bool wantDump) {
    FixedClock clock(dt);
    FrameDriver driver(engine, clock, script, limits);
    driver.run();
    return wantDump ? driver.dump().dump(2) : std::string();
}

}  // namespace miasto
