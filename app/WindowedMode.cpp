#include "WindowedMode.h"

#include <cstdio>

#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessRunner.h"

namespace miasto {

std::string runWindowed(Engine& engine, Script* script, const std::string& screenshotPath, bool wantDump) {
    // The window arrives with the drawing layer; until then the game runs as it would headless.
    if (!screenshotPath.empty()) std::fprintf(stderr, "miasto: screenshots need the windowed front end\n");
    std::fprintf(stderr, "miasto: the windowed front end is not part of this build yet; running headless\n");
    HeadlessRunner runner(engine, script, RunLimits{});
    return runner.run(wantDump);
}

}  // namespace miasto
