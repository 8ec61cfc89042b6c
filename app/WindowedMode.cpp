#include "WindowedMode.h"

#include "AppPaths.h"
#include "BindingsFile.h"

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/engine/Dump.h"
#include "platform/engine/Engine.h"
#include "platform/engine/UserSettings.h"
#include "platform/engine/Script.h"
#include "platform/store/SettingsStore.h"
#include "platform/render/WindowedRunner.h"

namespace miasto {

namespace {
// The display the window was asked for, for a message when it cannot be reached.
std::string displayName() {
    if (const char* w = std::getenv("WAYLAND_DISPLAY"); w && *w) return std::string("Wayland display '") + w + "'";
    if (const char* x = std::getenv("DISPLAY"); x && *x) return std::string("display '") + x + "'";
    return "no display";
}
}  // namespace

std::string runWindowed(Engine& engine, Script* script, const std::string& screenshotPath, bool wantDump,
                        const WindowedLimits& limits) {
    WindowedOptions options;
    options.screenshotPath = screenshotPath;
    options.fontPath = fontFile();
    SettingsFile& settings = engine.userSettings();
    settings.load(SettingsFile::defaultPath());  // a broken file is logged and shown in the settings panel
    options.window.fullscreen = settings.values().windowMode == WindowMode::Fullscreen;
    options.window.vsync = settings.values().vsync;
    // With a script or a limit, the screenshot waits for the end.
    const bool limited = limits.frames || limits.seconds;
    if ((script || limited) && !screenshotPath.empty()) options.screenshotFrame = UINT64_MAX;
    // Only a screenshot may be drawn without a screen: a game nobody can see would run on unseen.
    options.window.allowOffscreenFallback = !screenshotPath.empty();
    WindowedRunner runner(engine, options);
    engine.bindings().load(BindingsFile::defaultPath());  // a broken file is logged and shown in the controls panel
    if (!runner.open()) {
        if (screenshotPath.empty())
            throw std::runtime_error("cannot open a window on " + displayName() + " (" + runner.error() +
                                     "); is it running? Without a display, the game runs headless");
        throw std::runtime_error(runner.error());
    }

    // A profile file that cannot be used: the game plays on in memory, and says so once.
    const std::string& asked = engine.options().profilePath;
    if (asked != ":memory:" && engine.store().path() != asked)
        engine.notices().show("progress will not be saved: " + asked + " cannot be opened", 8);

    nlohmann::json snaps = nlohmann::json::object();
    auto onSnapshot = [&](const std::string& name) { snaps[name] = dumpState(engine); };
    bool scriptDone = false;
    for (;;) {
        if (script && !scriptDone) {
            script->runDue(engine, engine.framesRun(), engine.elapsed(), onSnapshot);
            if (script->quitRequested()) engine.quit();
            if (script->finished()) {
                scriptDone = true;
                // A few more frames so the last steps' effects are drawn.
                if (!screenshotPath.empty()) runner.setScreenshotFrame(runner.framesDrawn() + 3);
            }
        }
        const bool limitReached = (limits.frames && engine.framesRun() >= *limits.frames) ||
                                  (limits.seconds && engine.elapsed() + 1e-9 >= *limits.seconds);
        if (limitReached) engine.quit();
        // A quit (by the script, a limit or the game) ends the run before another frame is drawn:
        // the frame on screen is the last one, and that is the screenshot.
        if (engine.quitRequested()) {
            runner.saveScreenshotNow();
            break;
        }
        if (!runner.step()) break;
    }
    if (!screenshotPath.empty() && !runner.screenshotSaved())
        throw std::runtime_error("the screenshot could not be written to " + screenshotPath);
    if (!wantDump) return {};
    nlohmann::json d = dumpState(engine);
    d["snapshots"] = std::move(snaps);
    return d.dump(2);
}

}  // namespace miasto
