// The settings panel over the city's pause panel, used from the keyboard alone: it takes the
// focus, its buttons change the settings, Escape saves the file and hands back to the pause panel.
#include "frontend/Minimap.h"
#include "frontend/PauseMenu.h"
#include "frontend/SettingsMenu.h"
#include "platform/engine/UserSettings.h"
#include "platform/scene/TestWorld.h"
#include "platform/ui/MapView.h"
#include "platform/ui/UiElements.h"
#include "platform/ui/UiSystem.h"

namespace miasto::test {
namespace {

// Fixture for the city with both menus, which are components of the same "ui" object. The settings
// file lives in the test world's own directory.
class CitySettings : public ::testing::Test {
protected:
    void SetUp() override {
        path = w.dir.file("config/miasto/settings.json");
        // Done before the scene loads, so the scene starts on these settings; the path given here
        // is also the one the test reads back after Escape has saved.
        w.engine().userSettings().load(path);
        w.loadFile(std::string(MIASTO_SOURCE_DIR) + "/scenes/MiastoBeta.json");
        w.frames(3);
        pause = w.scene().findById("ui")->getComponent<PauseMenu>();
        menu = w.scene().findById("ui")->getComponent<SettingsMenu>();
    }
    // Taps a key and runs two frames, so that the press is handled and the focus or panel has
    // changed before the next check.
    void key(const char* k) {
        w.engine().input().tapKey(k);
        w.frames(2);
    }
    // Having no focus is a normal state, so it gives "none" instead of following a null pointer.
    std::string focused() {
        Button* b = w.scene().system<UiSystem>()->focused();
        return b ? b->gameObject().name() : "none";
    }
    TestWorld w;
    std::string path;
    PauseMenu* pause = nullptr;
    SettingsMenu* menu = nullptr;
};

// Walks the grid of buttons by keyboard. The first "down" lands on MasterDown and "return" lowers
// the master volume to 0.9; "right" moves to MasterUp, and "down" keeps to that column and reaches
// MusicUp, where "return" raises the music to 0.8.
TEST_F(CitySettings, OpenedFromThePausePanelItTakesTheKeyboardAndSavesOnEscape) {
    key("escape");
    ASSERT_TRUE(pause->paused);
    w.scene().findById("settingsButton")->getComponent<Button>()->click();
    w.frames(2);
    ASSERT_TRUE(menu->open);
    EXPECT_FALSE(w.scene().findById("pausePanel")->activeSelf());
    // Every row's two buttons, CONTROLS and BACK, and nothing under the panel.
    std::vector<Button*> reachable = w.scene().system<UiSystem>()->navigableButtons();
    // The panel's own row count gives the number, so a new row needs no change here; the 2 added
    // stands for CONTROLS and BACK.
    EXPECT_EQ(reachable.size(), size_t(2 * SettingsMenu::kRows + 2));
    for (Button* b : reachable) EXPECT_EQ(b->gameObject().parent()->name(), "SettingsPanel") << b->gameObject().name();

    key("down");
    EXPECT_EQ(focused(), "MasterDown");
    key("return");
    key("right");
    EXPECT_EQ(focused(), "MasterUp");
    key("down");
    EXPECT_EQ(focused(), "MusicUp");
    key("return");
    EXPECT_FLOAT_EQ(w.engine().userSettings().values().masterVolume, 0.9f);
    EXPECT_FLOAT_EQ(w.engine().userSettings().values().musicVolume, 0.8f);
    EXPECT_EQ(menu->valueText(0), "90%");

    key("escape");
    EXPECT_FALSE(menu->open);
    EXPECT_TRUE(pause->paused) << "Escape closed the settings only";
    EXPECT_TRUE(w.scene().findById("pausePanel")->activeSelf());
    // A second SettingsFile reads the path afresh, so the check sees what was written to disk and
    // not the engine's values in memory.
    SettingsFile saved;
    ASSERT_TRUE(saved.load(path));
    EXPECT_FLOAT_EQ(saved.values().masterVolume, 0.9f);
    key("escape");
    EXPECT_FALSE(pause->paused);
}

TEST_F(CitySettings, EveryRowStaysWithinItsRangeAndChoicesGoRound) {
    SettingsMenu& m = *menu;
    // Fifteen presses are meant to run past the end of each range; the values must stop at 1, 0.75
    // and 0.5.
    for (int i = 0; i < 15; ++i) m.MasterUp(), m.UiScaleDown(), m.RenderScaleDown();
    // Has to be a reference to the live values: the window mode and minimap checks below read
    // changes made after this line.
    const UserSettings& v = w.engine().userSettings().values();
    EXPECT_FLOAT_EQ(v.masterVolume, 1.0f);
    EXPECT_FLOAT_EQ(v.uiScale, 0.75f);
    EXPECT_FLOAT_EQ(v.renderScale, 0.5f);
    std::vector<std::string> qualities;
    // Four steps make a full circle from automatic through low, medium and high; row 5 is the
    // quality row.
    for (int i = 0; i < 4; ++i) {
        m.QualityUp();
        qualities.push_back(m.valueText(5));
    }
    EXPECT_EQ(qualities, (std::vector<std::string>{"low", "medium", "high", "automatic"}));
    m.WindowUp();
    EXPECT_EQ(v.windowMode, WindowMode::Windowed);
    m.MinimapDown();
    EXPECT_FALSE(v.minimap);
}

TEST_F(CitySettings, TheMinimapShowsThePlayerAndTheParkedCarsUntilSwitchedOff) {
    GameObject* o = w.scene().findById("minimap");
    ASSERT_NE(o, nullptr);
    MapView* view = o->getComponent<MapView>();
    w.frames(2);
    ASSERT_TRUE(view->enabled());
    int cars = 0, playerAtCentre = 0;
    // Cars are picked by a loose test for blue, while the player's mark must be white and lie in
    // the middle of the map, at 0.5 on both axes.
    for (const MapMark& m : view->marks) {
        cars += m.color.b > 0.9f && m.color.r < 0.5f;
        playerAtCentre +=
            m.color == Color::white() && std::abs(m.centre.x - 0.5f) < 1e-4f && std::abs(m.centre.y - 0.5f) < 1e-4f;
    }
    EXPECT_GE(cars, 2) << "the parked hover and wheeled cars";
    EXPECT_EQ(playerAtCentre, 1);
    // With two cars this asks for at least 13 marks, which the cars and the player alone would not
    // reach.
    EXPECT_GT(o->getComponent<Minimap>()->marksShown, cars + 10) << "and the streets";
    // Switching the map off must also empty its list of marks, not just disable the view.
    menu->MinimapDown();
    w.frames(2);
    EXPECT_FALSE(view->enabled());
    EXPECT_TRUE(view->marks.empty());
}

}  // namespace
}  // namespace miasto::test
