// The controls panel in the city, used from the keyboard alone: pause, settings, CONTROLS; a cell
// waits for a key, a key another action holds is shown as a conflict and swapped or cancelled,
// RESET DEFAULTS puts everything back, and Escape saves the bindings file on the way out.
#include "frontend/ControlsMenu.h"
#include "frontend/PauseMenu.h"
#include "frontend/SettingsMenu.h"
#include "platform/input/BindingsFile.h"
#include "platform/scene/TestWorld.h"
#include "platform/ui/UiElements.h"
#include "platform/ui/UiSystem.h"

namespace miasto::test {
namespace {

class CityControls : public ::testing::Test {
protected:
    void SetUp() override {
        path = w.dir.file("config/miasto/bindings.json");
        ASSERT_TRUE(w.engine().bindings().load(path));
        w.loadFile(std::string(MIASTO_SOURCE_DIR) + "/scenes/MiastoBeta.json");
        w.frames(3);
        pause = w.scene().findById("ui")->getComponent<PauseMenu>();
        settings = w.scene().findById("ui")->getComponent<SettingsMenu>();
        controls = w.scene().findById("ui")->getComponent<ControlsMenu>();
        ASSERT_NE(controls, nullptr);
    }
    void key(const char* k) {
        w.engine().input().tapKey(k);
        w.frames(2);
    }
    std::string focused() {
        Button* b = w.scene().system<UiSystem>()->focused();
        return b ? b->gameObject().name() : "none";
    }
    // Moves the focus with the arrows until it rests on the named button.
    void focusOn(const std::string& name) {
        for (int i = 0; i < 40 && focused() != name; ++i) key("down");
        ASSERT_EQ(focused(), name);
    }
    void openControls() {
        w.engine().input().tapButton("Pause");  // Escape, as the window's bindings route it
        w.frames(2);
        ASSERT_TRUE(pause->paused);
        w.scene().findById("settingsButton")->getComponent<Button>()->click();
        w.frames(2);
        focusOn("BackButton");
        key("left");
        ASSERT_EQ(focused(), "ControlsButton");
        key("return");
        ASSERT_TRUE(controls->open);
    }
    InputBindings& bindings() { return w.engine().bindings().values(); }

    TestWorld w;
    std::string path;
    PauseMenu* pause = nullptr;
    SettingsMenu* settings = nullptr;
    ControlsMenu* controls = nullptr;
};

TEST_F(CityControls, AKeyUsedByAnotherActionIsShownThenSwappedAndSaved) {
    openControls();
    EXPECT_FALSE(settings->panel()->activeSelf());
    // Every cell, RESET DEFAULTS and BACK, and nothing of the panels beneath.
    std::vector<Button*> reachable = w.scene().system<UiSystem>()->navigableButtons();
    EXPECT_EQ(reachable.size(), size_t(4 * 2 + 11 * 3 + 1 + 2));
    for (Button* b : reachable) EXPECT_EQ(b->gameObject().parent()->name(), "ControlsPanel") << b->gameObject().name();

    focusOn("JumpKey1");
    key("return");
    ASSERT_TRUE(controls->waiting());
    EXPECT_EQ(w.engine().input().capturing(), Input::Capture::Key);
    EXPECT_EQ(controls->keyText("Jump", 0), "Space") << "the cell shows the old key while it waits";
    w.engine().input().captureKey("e");  // what the window does with the next key press
    w.frames(2);
    ASSERT_TRUE(controls->conflictShown());
    EXPECT_EQ(controls->message, "E is already used by Get in / use: swap / cancel");
    EXPECT_EQ(focused(), "SwapButton");
    EXPECT_EQ(bindings().keyButtons.at("e"), "Auto") << "nothing changes before the choice";

    key("return");
    EXPECT_FALSE(controls->conflictShown());
    EXPECT_EQ(bindings().keyButtons.at("e"), "Jump");
    EXPECT_EQ(bindings().keyButtons.at("space"), "Auto");
    EXPECT_EQ(controls->keyText("Auto", 0), "Space");
    EXPECT_EQ(focused(), "JumpKey1");

    // Escape leaves the controls for the settings panel (not further), saving the file.
    key("escape");
    EXPECT_FALSE(controls->open);
    EXPECT_TRUE(settings->open);
    EXPECT_TRUE(settings->panel()->activeSelf());
    BindingsFile saved;
    ASSERT_TRUE(saved.load(path));
    EXPECT_EQ(saved.values().keyButtons.at("e"), "Jump");
    EXPECT_EQ(saved.values().keyButtons.at("space"), "Auto");
}

TEST_F(CityControls, CancelEscapeAndResetLeaveTheRightBindings) {
    openControls();
    // A conflict cancelled (by Escape, which does not close the panel) changes nothing.
    controls->waitForPad("Jump");
    EXPECT_EQ(w.engine().input().capturing(), Input::Capture::Pad);
    w.engine().input().capturePad(ControllerButton::B);
    w.frames(2);
    ASSERT_TRUE(controls->conflictShown());
    EXPECT_EQ(controls->message, "B is already used by Get in / use: swap / cancel");
    key("escape");
    EXPECT_FALSE(controls->conflictShown());
    EXPECT_TRUE(controls->open);
    EXPECT_EQ(bindings().controllerButtons.at(ControllerButton::B), "Auto");

    // A wait cancelled by the window (Escape) changes nothing and keeps the panel open.
    controls->waitForKey("Pause", 0);
    w.engine().input().cancelCapture();
    w.frames(2);
    EXPECT_FALSE(controls->waiting());
    EXPECT_TRUE(controls->open);
    EXPECT_EQ(bindings().keyButtons.at("escape"), "Pause");

    // A wait nobody answers ends by itself.
    controls->waitForKey("Pause", 0);
    w.frames(int(controls->captureSeconds * 60) + 30);
    EXPECT_FALSE(controls->waiting());
    EXPECT_EQ(w.engine().input().capturing(), Input::Capture::None);

    // A free key and the fullscreen switch, then everything back.
    controls->waitForKey("Pause", 0);
    w.engine().input().captureKey("p");
    w.frames(2);
    EXPECT_EQ(controls->keyText("Pause", 0), "P");
    EXPECT_EQ(bindings().keyButtons.count("escape"), 0u);
    controls->waitForKey("Fullscreen", 0);
    w.engine().input().captureKey("f12");
    w.frames(2);
    EXPECT_EQ(bindings().fullscreenKey, "f12");
    controls->ResetDefaults();
    EXPECT_EQ(bindings().keyButtons, BindingsFile::defaults().keyButtons);
    EXPECT_EQ(bindings().fullscreenKey, "f11");
    EXPECT_EQ(controls->keyText("Pause", 0), "Escape");
}

// With the player's bindings in play, the pause key is theirs: rebound to P, P pauses and
// Escape no longer does (it still backs out of the pause, as in every menu).
TEST_F(CityControls, ThePauseKeyIsABinding) {
    InputBindings& b = bindings();
    rebind::bindKey(b, "Pause", "escape", "p");
    // The windowed game's router turns P into the "Pause" button; here the test is the router.
    key("escape");
    EXPECT_FALSE(pause->paused);
    w.engine().input().tapButton("Pause");
    w.frames(2);
    EXPECT_TRUE(pause->paused);
    key("escape");
    EXPECT_FALSE(pause->paused);
}

}  // namespace
}  // namespace miasto::test
