// Leading the player to missions: the arrow that turns toward its target, the mission panel's
// buttons by social level, the level entrance, and the landing intro's fade.
#include "missions/GoToLevelActivator.h"
#include "missions/IntroScript.h"
#include "missions/MissionSelector.h"
#include "missions/NavigationArrows.h"
#include "platform/render/components/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TestWorld.h"
#include "platform/ui/UiElements.h"

namespace miasto::test {
namespace {

// Checks how the player is led to a mission: an arrow that follows the player, a panel whose
// buttons depend on the social level, a gate with a required level, and the intro that holds back
// the interface. Choosing a mission links two of these, since MissionSelector hands the chosen
// portal to NavigationArrows as its target. Where the social level matters it is stored before the
// scene is loaded, so that the components find it when they come up.
TEST(NavigationArrows, RidesOnThePlayerAndTurnsTowardItsTargetOverFrames) {
    TestWorld w({{"name", "Arrow"},
                 {"objects",
                  {{{"id", "arrow"},
                    {"name", "Arrow"},
                    {"components", {{{"type", "NavigationArrows"}, {"Strzalka1", {{"ref", "model"}}}}}},
                    {"children", {{{"id", "model"}, {"name", "Model"}}}}},
                   {{"id", "player"}, {"name", "PlayerA"}, {"tag", "Player"}, {"position", {3, 1, 4}}},
                   {{"id", "east"}, {"name", "East"}, {"position", {50, 7, 4}}}}}});
    auto* arrow = w.comp<NavigationArrows>("arrow");
    w.frames(1);
    EXPECT_FALSE(w.obj("model")->activeSelf());
    EXPECT_NEAR(Vec3::distance(w.obj("arrow")->transform().position(), {3, 1, 4}), 0.0f, 1e-4f);

    arrow->target = w.obj("east");
    w.frames(1);
    EXPECT_TRUE(w.obj("model")->activeSelf());
    // The object's back faces the target (east, +x): its forward turns toward -x, bit by bit.
    const Vec3 f1 = w.obj("arrow")->transform().forward();
    // After one frame the forward is still mostly the starting +z, so the arrow eases round
    // instead of snapping.
    EXPECT_GT(f1.z, 0.5f);
    w.frames(240);
    const Vec3 f = w.obj("arrow")->transform().forward();
    EXPECT_NEAR(f.x, -1.0f, 1e-3f);
    // The target is 6 units higher than the arrow, yet the forward stays level: the height
    // difference is left out of the turn.
    EXPECT_NEAR(f.y, 0.0f, 1e-3f);

    arrow->target = nullptr;
    w.frames(1);
    EXPECT_FALSE(w.obj("model")->activeSelf());
    // The arrow has no target and its model is hidden, but it must keep following the player so
    // that it is in place when it is next shown.
    w.obj("player")->transform().setPosition({-5, 0, 0});
    w.frames(1);
    EXPECT_NEAR(Vec3::distance(w.obj("arrow")->transform().position(), {-5, 0, 0}), 0.0f, 1e-4f);
}

// The number of buttons and the list of required levels are separate, so a case can make the lists
// differ in length. Button, canvas group and portal i belong together by index, and portal i
// stands at x = 10 i.
json selectorScene(int buttons, const std::vector<int>& required) {
    json children = json::array(), btns = json::array(), groups = json::array(), portals = json::array();
    json objects = json::array();
    for (int i = 0; i < buttons; ++i) {
        std::string id = "b" + std::to_string(i);
        // Button and CanvasGroup sit on the same object, which is why both reference lists below
        // are filled with the same id.
        children.push_back(
            {{"id", id},
             {"name", id},
             {"components", {{{"type", "RectTransform"}}, {{"type", "CanvasGroup"}}, {{"type", "Button"}}}}});
        btns.push_back({{"ref", id}});
        groups.push_back({{"ref", id}});
        portals.push_back({{"ref", "p" + std::to_string(i)}});
        objects.push_back({{"id", "p" + std::to_string(i)}, {"name", "Start"}, {"position", {i * 10, 0, 0}}});
    }
    objects.push_back({{"id", "panel"}, {"name", "MissionCanvas"}, {"active", false}, {"children", children}});
    objects.push_back({{"id", "arrow"},
                       {"name", "Arrow"},
                       {"components", {{{"type", "NavigationArrows"}, {"Strzalka1", {{"ref", "arrow"}}}}}}});
    objects.push_back({{"id", "selector"},
                       {"name", "Selector"},
                       {"components",
                        {{{"type", "MissionSelector"},
                          {"MissionCanvas", {{"ref", "panel"}}},
                          {"MisjaButton", btns},
                          {"MisjaButtonCanvas", groups},
                          {"WymaganeSpMisji", required},
                          {"Portalimisji", portals},
                          {"_NavigationArrows", {{"ref", "arrow"}}}}}}});
    return {{"name", "Selector"}, {"objects", objects}};
}

TEST(MissionSelector, ButtonsOpenBySocialLevelAndAChoicePointsTheArrowAndCloses) {
    // The world starts without a scene, so the level can be stored before the selector exists.
    TestWorld w;
    w.store().setInt("SocialLevel", 5);
    w.load(selectorScene(3, {0, 5, 10}));
    w.obj("panel")->setActive(true);
    w.frames(2);
    // With level 5 against 0, 5 and 10, the first two open, as an equal level is enough. A locked
    // button stays faintly visible at alpha 0.1 but takes no input.
    for (auto [id, open] : {std::pair{"b0", true}, {"b1", true}, {"b2", false}}) {
        auto* g = w.comp<CanvasGroup>(id);
        EXPECT_FLOAT_EQ(g->alpha, open ? 1.0f : 0.1f) << id;
        EXPECT_EQ(g->takesInput(), open) << id;
        EXPECT_EQ(w.comp<Button>(id)->acceptsInput(), open) << id;
    }
    // Several frames and a reopening bind nothing twice: one click, one choice.
    w.obj("selector")->setActive(false);
    // Switching the selector off and on makes it go through being enabled a second time, the point
    // where a listener could be bound again.
    w.obj("selector")->setActive(true);
    w.frames(3);
    int calls = 0;
    w.comp<Button>("b1")->addListener([&] { ++calls; });
    w.comp<Button>("b1")->click();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(w.comp<NavigationArrows>("arrow")->target.get(), w.obj("p1"));
    EXPECT_EQ(w.comp<MissionSelector>("selector")->Target.get(), w.obj("p1"));
    EXPECT_FALSE(w.obj("panel")->activeSelf());

    w.obj("panel")->setActive(true);
    // Exit closes the panel without making a choice, so the arrow keeps the target p1 from the
    // earlier click.
    w.comp<MissionSelector>("selector")->Exit();
    EXPECT_FALSE(w.obj("panel")->activeSelf());
    EXPECT_EQ(w.comp<NavigationArrows>("arrow")->target.get(), w.obj("p1"));
}

TEST(MissionSelector, ListsOfDifferentLengthsUseOnlyTheShortest) {
    // Three buttons and portals but two levels: indexes 0 and 1 are usable, and index 2 has no
    // level to compare with.
    TestWorld w(selectorScene(3, {0, 0}));
    w.obj("panel")->setActive(true);
    w.frames(2);
    EXPECT_TRUE(w.comp<CanvasGroup>("b2")->takesInput());  // untouched: no level for it
    // 2 is past the shortest list and -1 is before the start. Both must be ignored: the panel
    // stays open and the arrow gets no target.
    w.comp<MissionSelector>("selector")->ButtonClicked(2);
    w.comp<MissionSelector>("selector")->ButtonClicked(-1);
    EXPECT_TRUE(w.obj("panel")->activeSelf());
    EXPECT_EQ(w.comp<NavigationArrows>("arrow")->target.get(), nullptr);
}

TEST(GoToLevelActivator, OpensFromExactlyTheRequiredLevel) {
    // 34 is one short of the required 35, 35 is the limit itself and 90 is well above it. Spelling
    // out std::pair in the first entry fixes the element type for the other two.
    for (auto [level, open] : {std::pair{34, false}, {35, true}, {90, true}}) {
        TestWorld w;
        w.store().setInt("SocialLevel", level);
        // No frame is run after this, so the gate has to choose between its two objects during
        // loading.
        w.load({{"name", "Gate"},
                {"objects",
                 {{{"id", "closed"}, {"name", "Closed"}},
                  {{"id", "open"}, {"name", "Open"}, {"active", false}},
                  {{"id", "gate"},
                   {"name", "Gate"},
                   {"components",
                    {{{"type", "GoToLevelActivator"},
                      {"Closed", {{"ref", "closed"}}},
                      {"Open", {{"ref", "open"}}},
                      {"SPRequired", 35}}}}}}}});
        EXPECT_EQ(w.obj("open")->activeSelf(), open) << level;
        EXPECT_EQ(w.obj("closed")->activeSelf(), !open) << level;
    }
}

TEST(IntroScript, TheInterfaceWaitsForTheRocketThenTheOverlayFadesFor250Frames) {
    TestWorld w({{"name", "Intro"},
                 {"objects",
                  {{{"id", "ui"}, {"name", "Main"}, {"components", {{{"type", "CanvasGroup"}}}}},
                   {{"id", "rocket"}, {"name", "Rakieta"}},
                   {{"id", "landing"}, {"name", "LandingInfo"}, {"active", false}},
                   {{"id", "rocketCam"}, {"name", "KameraRakiety"}},
                   {{"id", "fadeParent"},
                    {"name", "Fade"},
                    {"children",
                     {{{"id", "fade"},
                       {"name", "Overlay"},
                       {"components", {{{"type", "SpriteRenderer"}, {"color", {0, 0, 0, 1}}}}}}}}},
                   {{"id", "intro"},
                    {"name", "Intro"},
                    {"components",
                     {{{"type", "IntroScript"},
                       {"Rakieta", {{"ref", "rocket"}}},
                       {"LandingInfo", {{"ref", "landing"}}},
                       {"KameraRakiety", {{"ref", "rocketCam"}}},
                       {"WyciemniaczNadrzedny", {{"ref", "fadeParent"}}},
                       {"Wyciemniacz", {{"ref", "fade"}}},
                       {"MainCanvas", {{"ref", "ui"}}}}}}}}}});
    w.frames(1);
    EXPECT_TRUE(w.obj("landing")->activeSelf());
    // The interface is both invisible and closed to input, so a tap during the landing cannot
    // reach a hidden button.
    EXPECT_FLOAT_EQ(w.comp<CanvasGroup>("ui")->alpha, 0.0f);
    EXPECT_FALSE(w.comp<CanvasGroup>("ui")->takesInput());
    // Two seconds at 60 frames a second, after which the landing notice is gone while the rocket
    // camera is still on.
    w.frames(120);
    EXPECT_FALSE(w.obj("landing")->activeSelf());
    // Turning the rocket camera off is the signal the intro waits for. From here the interface
    // comes back, the rocket is hidden and the overlay starts to fade.
    w.obj("rocketCam")->setActive(false);
    // One frame short of the full fade: the overlay must still be slightly visible, though the
    // interface is already back at full alpha.
    w.frames(249);
    EXPECT_TRUE(w.obj("fadeParent")->activeSelf());
    EXPECT_GT(w.comp<SpriteRenderer>("fade")->color.a, 0.0f);
    EXPECT_FLOAT_EQ(w.comp<CanvasGroup>("ui")->alpha, 1.0f);
    EXPECT_FALSE(w.obj("rocket")->activeSelf());
    w.frames(1);
    EXPECT_FALSE(w.obj("fadeParent")->activeSelf());
    // Compared with "at most zero" because repeated float subtraction may end slightly below it.
    EXPECT_LE(w.comp<IntroScript>("intro")->wyciemnianie, 0.0f);
}

}  // namespace
}  // namespace miasto::test
