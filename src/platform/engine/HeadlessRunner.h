// Runs the game without a window: frames back to back with a fixed frame time, a script driving
// input, snapshots and a final dump.
#pragma once

#include <optional>
#include <string>

namespace miasto {

class Engine;
class Script;

struct RunLimits {
    float dt = 1.0f / 60.0f;
    std::optional<uint64_t> frames;
    std::optional<double> seconds;
};

class HeadlessRunner {
public:
    HeadlessRunner(Engine& engine, Script* script, RunLimits limits) : m_engine(engine), m_script(script), m_limits(limits) {}
    // Runs until a limit, the end of the script, or a quit; returns the final dump (with snapshots).
    std::string run(bool wantDump);
    // One frame with the script's due steps first; false once the run should end.
    bool step();

private:
    bool done() const;
    Engine& m_engine;
    Script* m_script;
    RunLimits m_limits;
    bool m_scriptQuit = false;
};

}  // namespace miasto
