#include "AppPaths.h"

#include <cstdlib>
#include <filesystem>

namespace miasto {

std::string defaultScenesDir(const char* argv0) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path exe = fs::canonical("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0, ec);
    for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
        if (fs::exists(dir / "scenes" / "LevelSelector.json", ec)) return (dir / "scenes").string();
        if (dir == dir.root_path()) break;
    }
#ifdef MIASTO_SOURCE_SCENES
    return MIASTO_SOURCE_SCENES;
#else
    return "scenes";
#endif
}

bool displayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    const char* v = std::getenv("SDL_VIDEODRIVER");
    return (x && *x) || (w && *w) || (v && std::string(v) == "offscreen");
}

}  // namespace miasto
