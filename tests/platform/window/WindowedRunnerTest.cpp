// The game in a window: a small scene run by the engine, drawn, clicked, heard and saved.
#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "GlHarness.h"
#include "LeakSuppressions.h"
#include "platform/audio/AudioTypes.h"
#include "platform/audio/backend/Mixer.h"
#include "platform/engine/Engine.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/ParticleSystem.h"
#include "platform/render/components/RenderTypes.h"
#include "platform/ui/UiTypes.h"
#include "platform/window/WindowedRunner.h"

using namespace miasto;
using json = nlohmann::json;

namespace {

// The canvas is drawn at half its own units in a window of this size, so the button's 256 by 144
// covers 128 by 72 window points. The pixel and click positions in the tests rely on this.
constexpr int kW = 640, kH = 360;

// Each test gets a real scene file in its own directory and an engine already started on it. The
// test then builds a runner around that engine. The runner is a local of the test body, so it is
// gone before TearDown destroys the engine it refers to.
class WindowedRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The types are registered before the engine starts, since the scene names its components
        // by type.
        registerUiTypes();
        registerAudioTypes();
        registerRenderTypes();
        // The process id keeps test processes that run side by side out of each other's files.
        m_dir = std::filesystem::path(::testing::TempDir()) / ("windowed-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
        // The particle system does not play on awake, so only the button's onClick can start it.
        // The sound loops, so it is still playing when the mixer is asked.
        json scene = {
            {"name", "Yard"},
            {"objects",
             json::array({
                 {{"id", "cam"},
                  {"position", {0, 6, -8}},
                  {"rotation", {35, 0, 0}},
                  {"components", json::array({{{"type", "Camera"}}})}},
                 {{"id", "crate"},
                  {"position", {0, 1, 0}},
                  {"scale", {2, 2, 2}},
                  {"components", json::array({{{"type", "MeshRenderer"}, {"color", {1, 0, 0, 1}}}})}},
                 {{"id", "fx"}, {"components", json::array({{{"type", "ParticleSystem"}, {"playOnAwake", false}}})}},
                 {{"id", "hum"},
                  {"components",
                   json::array(
                       {{{"type", "AudioSource"}, {"clip", "engine"}, {"loop", true}, {"playOnAwake", true}}})}},
                 {{"id", "hud"},
                  {"components", json::array({{{"type", "Canvas"}}})},
                  {"children",
                   json::array({
                       {{"id", "go"},
                        {"components",
                         json::array(
                             {{{"type", "RectTransform"},
                               {"anchorMin", {0, 0}},
                               {"anchorMax", {0, 0}},
                               {"pivot", {0, 0}},
                               {"sizeDelta", {256, 144}}},
                              {{"type", "Image"}, {"color", {1, 1, 0, 1}}},
                              {{"type", "Button"},
                               {"onClick",
                                json::array({{{"ref", "fx"}, {"component", "ParticleSystem"}, {"op", "Play"}}})}}})}},
                   })}},
             })},
        };
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the engine reads it.
        std::ofstream(m_dir / "Yard.json") << scene.dump();
        m_engine = std::make_unique<Engine>(
            EngineOptions{.scenesDir = m_dir.string(), .profilePath = ":memory:", .headless = false});
        m_engine->start("Yard");
    }
    void TearDown() override {
        miasto::testing::keepGlDriversLoaded();
        m_engine.reset();
        std::filesystem::remove_all(m_dir);
    }
    // With high DPI off, the saved image has exactly the window's size, which the screenshot test
    // checks. The window stays hidden, and frames do not wait for the display.
    WindowedOptions options() {
        WindowedOptions o;
        o.window.width = kW;
        o.window.height = kH;
        o.window.hidden = true;
        o.window.highDpi = false;
        o.window.vsync = false;
        return o;
    }
    // Returns false with the reason kept, instead of skipping here, because a skip only returns
    // from the function it stands in.
    bool openOrSkip(WindowedRunner& runner) {
        if (runner.open()) {
            miasto::testing::keepGlDriversLoaded();
            return true;
        }
        skipReason = runner.error();
        return false;
    }

    std::filesystem::path m_dir;
    std::unique_ptr<Engine> m_engine;
    std::string skipReason;
};

// A macro, so that the skip returns from the test body itself.
#define OPEN_OR_SKIP(runner) \
    if (!openOrSkip(runner)) GTEST_SKIP() << "no display for GL tests (set DISPLAY, e.g. to an Xvfb): " << skipReason

TEST_F(WindowedRunnerTest, SavesAFrameOfTheSceneAndItsInterfaceThenStops) {
    WindowedOptions o = options();
    o.screenshotPath = (m_dir / "shot.png").string();
    // run() has no other reason to end in this test: it returns once frame 5 is saved, and the
    // frame count checked below is the same 5.
    o.screenshotFrame = 5;
    WindowedRunner runner(*m_engine, o);
    OPEN_OR_SKIP(runner);
    EXPECT_EQ(runner.run(), 0);
    EXPECT_TRUE(runner.screenshotSaved());
    EXPECT_EQ(runner.framesDrawn(), 5u);
    RgbaImage shot = screenshot::loadPng(o.screenshotPath);
    ASSERT_EQ(shot.width, kW);
    ASSERT_EQ(shot.height, kH);
    Camera* cam = m_engine->scene()->findById("cam")->getComponent<Camera>();
    // This point lies 1 unit from the crate's centre towards the camera, half the crate's scale of
    // 2. Projecting it finds the pixels to sample without fixed coordinates that would break if
    // the camera moved.
    Vec3 crate = cam->worldToScreenPoint({0, 1, -1}, {float(kW), float(kH)});
    Color c = shot.average(int(crate.x) - 3, int(crate.y) - 3, int(crate.x) + 4, int(crate.y) + 4);
    // The crate is drawn in a 3D scene, so the checks ask for red that clearly outweighs blue, not
    // for the exact colour.
    EXPECT_GT(c.r, 0.35f);
    EXPECT_GT(c.r, 2.5f * c.b);
    // The sampled area stays a few pixels inside the button's 128 by 72, so its edges do not mix
    // in the scene behind.
    Color button = shot.average(4, 4, 120, 68);
    EXPECT_GT(button.g, 0.95f) << "the yellow button in the top-left fifth";
    EXPECT_LT(button.b, 0.05f);
}

TEST_F(WindowedRunnerTest, AClickOnTheWindowRunsTheButtonsOperation) {
    WindowedRunner runner(*m_engine, options());
    OPEN_OR_SKIP(runner);
    auto* fx = m_engine->scene()->findById("fx")->getComponent<ParticleSystem>();
    ASSERT_FALSE(fx->isPlaying());
    ASSERT_TRUE(runner.step());
    // Press and release each get a step of their own, so the engine sees the button go down in one
    // frame and up in the next.
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = 60;  // inside the button: (0, 0) to (128, 72) in window points
        e.button.y = 30;
        // SDL copies the event into its queue, so the local may go out of scope afterwards.
        SDL_PushEvent(&e);
        ASSERT_TRUE(runner.step());
    }
    EXPECT_TRUE(fx->isPlaying());
}

TEST_F(WindowedRunnerTest, PlaysTheScenesSoundsAndEndsWhenTheWindowCloses) {
    WindowedRunner runner(*m_engine, options());
    OPEN_OR_SKIP(runner);
    ASSERT_TRUE(runner.step());
    EXPECT_EQ(runner.mixer().playingCount(), 1) << "the engine hum that plays on awake";
    // The quit event is queued before run() starts. No screenshot is asked for here, so this event
    // is what ends the loop, and the request must also reach the engine.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_EQ(runner.run(), 0);
    EXPECT_TRUE(m_engine->quitRequested());
}

}  // namespace
