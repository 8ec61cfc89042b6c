#include "WindowedMode.h"

#include "AppPaths.h"
#include "BindingsFile.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/engine/Dump.h"
#include "platform/engine/Engine.h"
#include "platform/engine/UserSettings.h"
#include "platform/engine/Script.h"
#include "platform/render/WindowedRunner.h"

namespace miasto {

std::string runWindowed(Engine& engine, Script* script, const std::string& screenshotPath, bool wantDump) {
    WindowedOptions options;
    options.screenshotPath = screenshotPath;
    options.fontPath = fontFile();
    SettingsFile& settings = engine.userSettings();
    settings.load(SettingsFile::defaultPath());  // a broken file is logged and shown in the settings panel
    options.window.fullscreen = settings.values().windowMode == WindowMode::Fullscreen;
    options.window.vsync = settings.values().vsync;
    // With a script, the screenshot waits for the script's end.
    if (script && !screenshotPath.empty()) options.screenshotFrame = UINT64_MAX;
    WindowedRunner runner(engine, options);
    runner.input().bindings() = loadBindings(bindingsPath());
    if (!runner.open()) throw std::runtime_error(runner.error());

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
