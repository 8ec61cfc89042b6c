#include "AppPaths.h"

#include <cstdlib>
#include <filesystem>

namespace miasto {

namespace fs = std::filesystem;

std::string dataDir() {
    // MIASTO_DATA_DIR first (a moved or unpacked copy), then the installed layout beside the
    // executable (bin/ and share/miasto/).
    if (const char* env = std::getenv("MIASTO_DATA_DIR"); env && *env) return env;
    std::error_code ec;
    const fs::path exe = fs::canonical("/proc/self/exe", ec);
    if (!ec) {
        const fs::path installed = exe.parent_path().parent_path() / "share" / "miasto";
        if (fs::exists(installed / "scenes" / "LevelSelector.json", ec)) return installed.string();
    }
    return {};
}

std::string defaultScenesDir(const char* argv0) {
    if (const std::string data = dataDir(); !data.empty()) return (fs::path(data) / "scenes").string();
    std::error_code ec;
    fs::path exe = fs::canonical("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0, ec);
#ifdef MIASTO_BUILD_DIR
    // Run from its build tree, the game plays the source tree's scenes as they are edited; an
    // installed or copied game never looks there.
    const std::string build = fs::weakly_canonical(MIASTO_BUILD_DIR, ec).string();
    if (!build.empty() && exe.string().rfind(build + "/", 0) == 0) return MIASTO_SOURCE_SCENES;
#endif
    return "scenes";
}

std::string fontFile() {
    if (const std::string data = dataDir(); !data.empty()) {
        std::error_code ec;
        const fs::path font = fs::path(data) / "fonts" / "DejaVuSans.ttf";
        if (fs::exists(font, ec)) return font.string();
    }
    return {};
}

bool displayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    const char* v = std::getenv("SDL_VIDEODRIVER");
    return (x && *x) || (w && *w) || (v && std::string(v) == "offscreen");
}

}  // namespace miasto
