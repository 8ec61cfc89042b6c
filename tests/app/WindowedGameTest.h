// The whole game in a hidden 1280x720 window on a profile in memory, stepped frame by frame, for
// tests that drive it with real SDL events.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "LeakSuppressions.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UiElements.h"
#include "platform/ui/UiSystem.h"
#include "platform/window/WindowedRunner.h"
#include "registry/AllComponents.h"

namespace miasto::testing {

class WindowedGameTest : public ::testing::Test {
protected:
    // Starts sceneName from the game's scenes in a window; a window that cannot open leaves its
    // reason in `skip`. beforeStart runs on the engine before the scene starts, adjust on the
    // window's options before it opens.
    void openGame(const std::string& sceneName, const std::string& dirPrefix,
                  const std::function<void(Engine&)>& beforeStart = {},
                  const std::function<void(WindowedOptions&)>& adjust = {}) {
        registerAllComponents();
        dir = std::filesystem::path(::testing::TempDir()) / (dirPrefix + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        engine = std::make_unique<Engine>(EngineOptions{
            .scenesDir = std::string(MIASTO_SOURCE_DIR) + "/scenes", .profilePath = ":memory:", .headless = false});
        if (beforeStart) beforeStart(*engine);
        engine->start(sceneName);
        WindowedOptions o;
        o.window.width = 1280;
        o.window.height = 720;
        o.window.hidden = true;
        o.window.highDpi = false;
        o.window.vsync = false;
        o.sound = false;
        o.adaptiveQuality = false;
        if (adjust) adjust(o);
        runner = std::make_unique<WindowedRunner>(*engine, o);
        if (!runner->open()) {
            skip = runner->error();
            return;
        }
        keepGlDriversLoaded();
    }
    void TearDown() override {
        keepGlDriversLoaded();
        runner.reset();
        engine.reset();
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(runner->step());
    }
    std::string focused() {
        Button* b = engine->scene()->system<UiSystem>()->focused();
        return b ? b->gameObject().name() : "none";
    }

    std::filesystem::path dir;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<WindowedRunner> runner;
    std::string skip;
};

}  // namespace miasto::testing
