#include "WindowedMode.h"

#include "AppPaths.h"
#include "BindingsFile.h"

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/FrameDriver.h"
#include "platform/engine/Script.h"
#include "platform/engine/UserSettings.h"
#include "platform/store/SettingsStore.h"
#include "platform/window/WindowedRunner.h"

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
                        const WindowedLimits& limits, ReplayRecorder* recorder) {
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

    std::unique_ptr<FrameClock> clock = runner.makeClock();
    FrameDriver driver(engine, *clock, script,
                       FrameLimits{.frames = limits.frames, .seconds = limits.seconds, .untilQuit = true});
    FrameHooks hooks = runner.hooks();
    // A few more frames after the script's last step, so its effects are drawn.
    if (!screenshotPath.empty())
        hooks.scriptFinished = [&runner] { runner.setScreenshotFrame(runner.framesDrawn() + 3); };
    driver.setHooks(std::move(hooks));
    driver.setRecorder(recorder);
    driver.run();
    if (!screenshotPath.empty() && !runner.screenshotSaved())
        throw std::runtime_error("the screenshot could not be written to " + screenshotPath);
    if (!wantDump) return {};
    return driver.dump().dump(2);
}

}  // namespace miasto
