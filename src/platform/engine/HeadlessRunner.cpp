/*
 * Advances a session by repeating one check, the script's due steps and one frame of fixed length,
 * so a limit of 0 frames runs nothing. run() loops to the end and gathers snapshots by name;
 * step() does one round for a caller with its own loop and drops the snapshots. A script's quit in
 * run() stops before the frame it came in.
 */
#include "platform/engine/HeadlessRunner.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Dump.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Script.h"

namespace miasto {

bool HeadlessRunner::done() const {
    if (m_engine.quitRequested() || m_scriptQuit) return true;
    uint64_t f = m_engine.framesRun();
    if (m_limits.frames) return f >= *m_limits.frames;
    // A frame limit hides a time limit, and either hides the script's end. The 1e-9 absorbs
    // rounding: 9.9999999999 s counts as 10.
    if (m_limits.seconds) return m_engine.elapsed() + 1e-9 >= *m_limits.seconds;
    if (m_script) return m_script->finished();
    return m_engine.elapsed() + 1e-9 >= 10.0;
}

std::string HeadlessRunner::run(bool wantDump) {
    nlohmann::json snaps = nlohmann::json::object();
    auto onSnapshot = [&](const std::string& name) {
        nlohmann::json s = dumpState(m_engine);
        snaps[name] = std::move(s);
    };
    while (!done()) {
        if (m_script) {
            m_script->runDue(m_engine, m_engine.framesRun(), m_engine.elapsed(), onSnapshot);
            if (m_script->quitRequested()) {
                m_scriptQuit = true;
                m_engine.quit();
                break;
            }
        }
        m_engine.frame(m_limits.dt);
    }
    if (!wantDump) return {};
    nlohmann::json d = dumpState(m_engine);
    d["snapshots"] = std::move(snaps);
    return d.dump(2);
}

bool HeadlessRunner::step() {
    if (done()) return false;
    if (m_script) m_script->runDue(m_engine, m_engine.framesRun(), m_engine.elapsed(), [](const std::string&) {});
    m_engine.frame(m_limits.dt);
    return !done();
}

}  // namespace miasto
