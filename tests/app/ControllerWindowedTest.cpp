// A game controller in the windowed game, through SDL's virtual controller: plugged in, its d-pad
// moves the menus' focus and A chooses, B backs out, its buttons are rebound in the controls panel;
// in the city its stick walks the player to a car door, the prompt names the controller's button,
// B gets in and the stick drives off.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "WindowedGameTest.h"
#include "frontend/ControlsMenu.h"
#include "frontend/SettingsMenu.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UiElements.h"
#include "platform/ui/UiSystem.h"
#include "platform/window/WindowedRunner.h"
#include "registry/AllComponents.h"
#include "vehicles/TopDownController3DCar.h"

using namespace miasto;

namespace {

class ControllerWindowed : public miasto::testing::WindowedGameTest {
protected:
    void open(const char* sceneName) {
        openGame(sceneName, "pad", {}, [&](WindowedOptions& o) {
            // A screenshot that never comes keeps the frames at a steady 1/60 s, so the walk is the same on any machine.
            o.screenshotPath = (dir / "never.png").string();
            o.screenshotFrame = UINT64_MAX;
        });
        if (!skip.empty()) return;
        // The hidden window never has the input focus; the controller still counts (set once SDL
        // runs: starting it anew forgets the hints).
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test pad";
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        if (index < 0) {
            skip = std::string("no virtual controller: ") + SDL_GetError();
            return;
        }
        pad = SDL_JoystickOpen(index);
        ASSERT_NE(pad, nullptr) << SDL_GetError();
        steps(3);
    }
    void TearDown() override {
        if (pad) {
            const SDL_JoystickID id = SDL_JoystickInstanceID(pad);
            SDL_JoystickClose(pad);
            for (int i = 0; i < SDL_NumJoysticks(); ++i)
                if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
        }
        WindowedGameTest::TearDown();
    }
    void press(SDL_GameControllerButton b) {
        SDL_JoystickSetVirtualButton(pad, b, 1);
        steps(2);
        SDL_JoystickSetVirtualButton(pad, b, 0);
        steps(2);
    }
    // The left stick, x right and y up, in [-1, 1].
    void stick(float x, float y) {
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, Sint16(x * 32767));
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, Sint16(-y * 32767));
    }
    // Frames until the game's clock reads t seconds.
    void until(double t) {
        while (engine->elapsed() + 1e-6 < t) steps(1);
    }
    SDL_Joystick* pad = nullptr;
};

#define SKIP_WITHOUT_PAD() \
    if (!skip.empty()) GTEST_SKIP() << skip

TEST_F(ControllerWindowed, TheDPadMovesTheTitleScreensFocusAChoosesAndBBacksOut) {
    open("LevelSelector");
    SKIP_WITHOUT_PAD();
    SettingsMenu* settings = engine->scene()->findObjectsOfType<SettingsMenu>().at(0);
    std::vector<std::string> visited;
    for (int i = 0; i < 20 && focused() != "SettingsButton"; ++i) {
        press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
        visited.push_back(focused());
    }
    ASSERT_EQ(focused(), "SettingsButton") << ::testing::PrintToString(visited);
    EXPECT_TRUE(engine->input().usingController());
    press(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(settings->open);
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(focused(), "MasterDown") << "the focus went to the settings panel's first row";
    press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_FALSE(settings->open);
}

// The controls panel by controller alone: Jump's button cell waits, Y (the drone's) is pressed,
// the conflict's SWAP is chosen with A, and the window's input plays the traded buttons.
TEST_F(ControllerWindowed, AControllerButtonIsReboundWithTheControllerAlone) {
    open("LevelSelector");
    SKIP_WITHOUT_PAD();
    ControlsMenu* controls = engine->scene()->findObjectsOfType<ControlsMenu>().at(0);
    engine->scene()->findObjectsOfType<SettingsMenu>().at(0)->Open();
    controls->Open();
    steps(2);
    for (int i = 0; i < 20 && focused().rfind("Jump", 0) != 0; ++i) press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    for (int i = 0; i < 3 && focused() != "JumpPad"; ++i) press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    ASSERT_EQ(focused(), "JumpPad");
    press(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(controls->waiting()) << "A chose the cell and was not taken as its new button";
    press(SDL_CONTROLLER_BUTTON_Y);
    ASSERT_TRUE(controls->conflictShown());
    EXPECT_EQ(controls->message, "Y is already used by Drone: swap / cancel");
    press(SDL_CONTROLLER_BUTTON_A);  // SWAP
    EXPECT_EQ(controls->padText("Jump"), "Y");
    EXPECT_EQ(controls->padText("Drone"), "A");
    EXPECT_EQ(runner->input().bindings().controllerButtons.at(ControllerButton::Y), "Jump");
    EXPECT_EQ(engine->input().glyph("Jump"), "Y");
}

TEST_F(ControllerWindowed, TheStickWalksToACarThePromptNamesBAndTheStickDrives) {
    open("MiastoBeta");
    SKIP_WITHOUT_PAD();
    // The drive demo's walk to the blue hover car's door, on the stick.
    until(0.2);
    stick(1, 0.45f);
    until(1.9);
    stick(0, 0);
    until(2.6);
    GameObject* prompt = engine->scene()->findById("promptText");
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->getComponent<Text>()->text, "B: get in");
    EXPECT_EQ(engine->input().glyph("Auto"), "B");

    std::vector<std::pair<TopDownController3DCar*, Vec3>> cars;
    for (auto* car : engine->scene()->findObjectsOfType<TopDownController3DCar>())
        cars.push_back({car, car->transform().position()});
    press(SDL_CONTROLLER_BUTTON_B);
    until(4.0);
    stick(0, 1);
    until(5.6);
    stick(0, 0);
    float farthest = 0;
    for (auto& [car, before] : cars) farthest = std::max(farthest, (car->transform().position() - before).length());
    EXPECT_GT(farthest, 3.0f) << "no car drove off";
}

}  // namespace
