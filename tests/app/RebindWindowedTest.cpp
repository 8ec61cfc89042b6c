// Rebinding in the windowed game with real key events: the title screen's settings, CONTROLS,
// a cell chosen with the arrows and Enter, the new key pressed, the conflict swapped, Escape out;
// the window's input takes the new keys at once and the bindings file keeps them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "WindowedGameTest.h"
#include "frontend/ControlsMenu.h"
#include "frontend/SettingsMenu.h"
#include "platform/engine/Engine.h"
#include "platform/input/BindingsFile.h"
#include "platform/ui/UiElements.h"
#include "platform/ui/UiSystem.h"
#include "platform/window/WindowedRunner.h"
#include "registry/AllComponents.h"

using namespace miasto;

namespace {

class RebindWindowed : public miasto::testing::WindowedGameTest {
protected:
    void SetUp() override {
        openGame("LevelSelector", "rebind",
                 [&](Engine& e) { ASSERT_TRUE(e.bindings().load((dir / "bindings.json").string())); });
        if (skip.empty()) steps(3);
    }
    // A key pressed and released on the keyboard, as SDL reports it.
    void press(SDL_Keycode key) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.key.keysym.sym = key;
            e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
            SDL_PushEvent(&e);
            steps(1);
        }
        steps(1);
    }
    void focusOn(const std::string& name, SDL_Keycode key) {
        for (int i = 0; i < 30 && focused() != name; ++i) press(key);
        ASSERT_EQ(focused(), name);
    }
};

TEST_F(RebindWindowed, TheKeyboardRebindsJumpToEAndTheGameTakesItAtOnce) {
    if (!skip.empty()) GTEST_SKIP() << "no display (run under xvfb-run): " << skip;
    std::vector<ControlsMenu*> found = engine->scene()->findObjectsOfType<ControlsMenu>();
    ASSERT_EQ(found.size(), 1u);
    ControlsMenu* controls = found[0];
    auto* settings = controls->gameObject().getComponent<SettingsMenu>();
    ASSERT_NE(settings, nullptr);

    // The title screen's SETTINGS, then the panel's CONTROLS, by arrows and Enter.
    focusOn("SettingsButton", SDLK_TAB);
    press(SDLK_RETURN);
    ASSERT_TRUE(settings->open);
    focusOn("BackButton", SDLK_DOWN);
    press(SDLK_LEFT);
    press(SDLK_RETURN);
    ASSERT_TRUE(controls->open);

    focusOn("JumpKey1", SDLK_DOWN);
    press(SDLK_RETURN);
    ASSERT_TRUE(controls->waiting());
    press(SDLK_e);  // taken by the panel, not the game
    ASSERT_TRUE(controls->conflictShown());
    EXPECT_EQ(controls->message, "E is already used by Get in / use: swap / cancel");
    press(SDLK_RETURN);  // SWAP has the focus
    EXPECT_EQ(controls->keyText("Jump", 0), "E");

    // F11 is a binding too: while a cell waits it is the new key, and the window stays as it is.
    const WindowMode before = engine->userSettings().values().windowMode;
    focusOn("FullscreenKey1", SDLK_TAB);
    press(SDLK_RETURN);
    press(SDLK_F11);
    EXPECT_EQ(engine->userSettings().values().windowMode, before) << "F11 switched the window while captured";
    EXPECT_EQ(engine->bindings().values().fullscreenKey, "f11");
    EXPECT_FALSE(controls->waiting());

    press(SDLK_ESCAPE);
    EXPECT_FALSE(controls->open);
    EXPECT_TRUE(settings->open) << "Escape closed the controls only";

    // The window's input already plays the new keys: E jumps, Space gets in, and the prompts say so.
    EXPECT_EQ(runner->input().bindings().keyButtons.at("e"), "Jump");
    EXPECT_EQ(engine->input().glyph("Jump"), "E");
    EXPECT_EQ(engine->input().glyph("Auto"), "Space");
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.state = SDL_PRESSED;
    down.key.keysym.sym = SDLK_e;
    SDL_PushEvent(&down);
    steps(1);
    EXPECT_TRUE(engine->input().getButton("Jump"));
    EXPECT_FALSE(engine->input().getButton("Auto"));

    // Saved for the next start.
    BindingsFile next;
    ASSERT_TRUE(next.load((dir / "bindings.json").string()));
    EXPECT_EQ(next.values().keyButtons.at("e"), "Jump");
    EXPECT_EQ(next.values().keyButtons.at("space"), "Auto");
}

}  // namespace
