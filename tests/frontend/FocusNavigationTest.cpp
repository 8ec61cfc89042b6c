// Menus without a mouse: the focus moves over every button a panel shows (never onto one a later
// panel covers), wraps round at the ends, and Enter or a controller's A clicks the focused one;
// arrows move it only in menus (paused, or no player), Tab at any time.
#include "frontend/PauseMenu.h"
#include "platform/scene/TestWorld.h"
#include "platform/ui/UiElements.h"
#include "platform/ui/UiSystem.h"

namespace miasto::test {
namespace {

json button(const std::string& id, float y, const std::string& op = "Pause") {
    return {{"id", id},
            {"name", id},
            {"components",
             {{{"type", "RectTransform"}, {"anchoredPosition", {0, y}}, {"sizeDelta", {200, 60}}},
              {{"type", "Image"}},
              {{"type", "Button"}, {"onClick", {{{"ref", "menu"}, {"component", "PauseMenu"}, {"op", op}}}}}}}};
}

// A HUD button under a full-screen panel holding three buttons one above the other.
json menuScene(bool withPlayer) {
    json panel = {{"id", "panel"},
                  {"name", "Panel"},
                  {"components",
                   {{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}},
                    {{"type", "Image"}}}},
                  {"children", {button("top", -100), button("middle", 0), button("bottom", 100, "Resume")}}};
    json objects = {{{"id", "menu"}, {"name", "Menu"}, {"components", {{{"type", "PauseMenu"}}}}},
                    {{"id", "ui"},
                     {"name", "Ui"},
                     {"components", {{{"type", "Canvas"}}}},
                     {"children", {button("hud", 0), panel}}}};
    if (withPlayer) objects.push_back({{"id", "player"}, {"name", "PlayerA"}, {"tag", "Player"}});
    return {{"name", "Menu"}, {"objects", objects}};
}

std::string focusedId(TestWorld& w) {
    Button* b = w.scene().system<UiSystem>()->focused();
    return b ? b->gameObject().id() : "none";
}

TEST(FocusNavigation, ArrowsAndThePadVisitEveryShownButtonAndWrap) {
    TestWorld w(menuScene(false));
    w.frames(2);
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        w.engine().input().tapKey("down");
        w.frames(2);
        seen.push_back(focusedId(w));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"top", "middle", "bottom", "top"}));
    // The d-pad and the stick arrive as the menu buttons.
    w.engine().input().tapButton("UiUp");
    w.frames(2);
    EXPECT_EQ(focusedId(w), "bottom");
    w.engine().input().tapButton("UiUp");
    w.frames(2);
    EXPECT_EQ(focusedId(w), "middle");

    w.engine().input().tapKey("return");
    w.frames(2);
    EXPECT_TRUE(w.comp<PauseMenu>("menu")->paused);
    w.engine().input().tapKey("down");
    w.frames(2);
    w.engine().input().tapButton("UiSubmit");
    w.frames(2);
    EXPECT_FALSE(w.comp<PauseMenu>("menu")->paused);

    // A pointer press hands the focus back to the pointer.
    w.engine().input().setPointer({5, 5}, true);
    w.frames(2);
    EXPECT_EQ(focusedId(w), "none");
}

TEST(FocusNavigation, WhileAPlayerWalksOnlyTabMovesTheFocus) {
    TestWorld w(menuScene(true));
    w.frames(2);
    w.engine().input().tapKey("down");
    w.frames(2);
    EXPECT_EQ(focusedId(w), "none");
    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        w.engine().input().tapKey("tab");
        w.frames(2);
        seen.push_back(focusedId(w));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"top", "middle", "bottom"}));
    // Shift+Tab goes back.
    w.engine().input().setKey("left shift", true);
    w.engine().input().tapKey("tab");
    w.frames(2);
    EXPECT_EQ(focusedId(w), "middle");
    // Paused, the arrows work again.
    w.engine().input().setKey("left shift", false);
    w.comp<PauseMenu>("menu")->Pause();
    w.engine().input().tapKey("down");
    w.frames(2);
    EXPECT_EQ(focusedId(w), "bottom");
}

TEST(FocusNavigation, TheCitysPauseMenuWorksFromTheKeyboard) {
    TestWorld w;
    w.loadFile(std::string(MIASTO_SOURCE_DIR) + "/scenes/MiastoBeta.json");
    w.frames(5);
    auto* pause = w.scene().findById("ui")->getComponent<PauseMenu>();
    w.engine().input().tapKey("escape");
    w.frames(2);
    ASSERT_TRUE(pause->paused);
    std::vector<std::string> seen;
    UiSystem* ui = w.scene().system<UiSystem>();
    for (Button* b : ui->navigableButtons()) seen.push_back(b->gameObject().id());
    // Only the pause panel's buttons: the controls under it are covered.
    EXPECT_THAT(seen, ::testing::Contains("resumeButton"));
    EXPECT_THAT(seen, ::testing::Contains("quitButton"));
    EXPECT_THAT(seen, ::testing::Not(::testing::Contains("missionButton")));
    w.engine().input().tapKey("down");
    w.frames(2);
    EXPECT_EQ(focusedId(w), "resumeButton");
    w.engine().input().tapKey("return");
    w.frames(2);
    EXPECT_FALSE(pause->paused);
}

}  // namespace
}  // namespace miasto::test
