// The game's on-screen control set on the input manager: the mission button, the gadget
// buttons, the interact counter and the walking and driving layouts.
#include <gtest/gtest.h>

#include "platform/framework/InputManager.h"
#include "platform/scene/TestWorld.h"
#include "platform/ui/UiElements.h"

namespace miasto::test {
namespace {

// The control set comes from a fixture file, is loaded into a TestWorld and is checked through the
// objects, canvas groups and images that the input manager switches as frames run. Tests set the
// manager's flags or the stored profile, step a frame and compare what is on screen. The profile,
// the device's mobile flag and the scene name are put in place before the load; walking or driving
// is changed on the live manager and shows after the next frame.
json controls() { return readJson(fixture("framework/Controls.json")); }

// The fixture must have the manager on uiCamera, since the result is used without a check. The
// reference lives only as long as the world.
InputManager& manager(TestWorld& w) { return *w.comp<InputManager>("uiCamera"); }

class MissionButton : public ::testing::TestWithParam<std::pair<const char*, bool>> {};

TEST_P(MissionButton, IsShownOnlyInTheCityScene) {
    auto [sceneName, shown] = GetParam();
    json scene = controls();
    scene["name"] = sceneName;
    // The button is looked for among the children of the second object, so the order of objects in
    // the fixture matters here.
    for (json& o : scene["objects"][1]["children"])
        if (o["id"] == "missionButton") o["active"] = !shown;  // start from the other state
    TestWorld w(scene);
    w.frames(1);
    EXPECT_EQ(w.obj("missionButton")->activeSelf(), shown);
}

// The name must match whole and with its capitals: a lower-case copy and one with a 2 at the end
// both hide the button.
INSTANTIATE_TEST_SUITE_P(Scenes, MissionButton,
                         ::testing::Values(std::pair{"MiastoBeta", true}, std::pair{"LevelSelector", false},
                                           std::pair{"miastobeta", false}, std::pair{"MiastoBeta2", false}));

// Two counts as stored in the profile, and whether each gadget's button should then be shown. A
// count of 2 shows the button just as 1 does.
struct GadgetCase {
    int drone, shield;
    bool droneShown, shieldShown;
};

class GadgetButtons : public ::testing::TestWithParam<GadgetCase> {};

TEST_P(GadgetButtons, AreShownExactlyWhenBoughtAndFollowTheProfileEveryFrame) {
    const GadgetCase& c = GetParam();
    // The world starts empty so that the profile is filled in before the controls are loaded.
    TestWorld w;
    w.store().setInt("PierwszyDron", c.drone);
    w.store().setInt("PierwszyShield", c.shield);
    w.load(controls());
    w.frames(1);
    EXPECT_EQ(w.obj("dron")->activeSelf(), c.droneShown);
    EXPECT_EQ(w.obj("shield")->activeSelf(), c.shieldShown);
    EXPECT_EQ(manager(w).numerdrona, c.drone);
    EXPECT_EQ(manager(w).numershielda, c.shield);
    // Buying (or wiping the profile) shows on the next frame.
    w.store().setInt("PierwszyDron", c.drone ? 0 : 1);
    // Only the drone's number was flipped between zero and not zero, so its button must change and
    // the shield's must stay.
    w.frames(1);
    EXPECT_EQ(w.obj("dron")->activeSelf(), !c.droneShown);
    EXPECT_EQ(w.obj("shield")->activeSelf(), c.shieldShown);
}

INSTANTIATE_TEST_SUITE_P(Profile, GadgetButtons,
                         ::testing::Values(GadgetCase{0, 0, false, false}, GadgetCase{0, 1, false, true},
                                           GadgetCase{1, 0, true, false}, GadgetCase{1, 1, true, true},
                                           GadgetCase{2, 0, true, false}));

// WejdzAuto adds one to wsiada and a request is seen only while the count is exactly 1. A second
// press therefore ends the request, and the release sets the count back to 0.
TEST(Interact, TwoPressesWithoutAReleaseCountTwoAndAreNotHeld) {
    TestWorld w(controls());
    w.frames(1);
    InputManager& m = manager(w);
    EXPECT_FALSE(m.InteractRequested());
    m.WejdzAuto();
    EXPECT_TRUE(m.InteractRequested());
    m.WejdzAuto();
    EXPECT_EQ(m.wsiada, 2);
    EXPECT_FALSE(m.InteractRequested());
    m.OdcisnijWejdzAuto();
    EXPECT_EQ(m.wsiada, 0);
    EXPECT_FALSE(m.InteractRequested());
    m.wsiada = INT_MAX;  // a scene may write any count; another press does not wrap it round
    m.WejdzAuto();
    EXPECT_EQ(m.wsiada, INT_MAX);
    // The count has to be back at 0 before the button part, or it would mix with the button's own
    // request.
    m.OdcisnijWejdzAuto();

    // The "Auto" button counts in the frame it goes down only.
    w.engine().input().setButton("Auto", true);
    w.frames(1);
    EXPECT_TRUE(m.InteractRequested());
    // The button is still down in this second frame, but it no longer counts as a fresh press.
    w.frames(1);
    EXPECT_FALSE(m.InteractRequested());
}

// What one layout leaves on screen.
struct Layout {
    // The initialisers below fill these fields by position, so changing their order changes the
    // meaning of both layouts.
    float joystickAlpha;
    bool joystickInput;
    float arrowsAlpha;
    bool arrowsInput;
    bool carButtons;   // doors and radio: take input, images shown
    bool walkButtons;  // pistol, thunder, run, drone, shield
    bool carCamera;
};

// Compares the whole screen with one layout, so a button left over from the previous mode fails
// too. Pair it with SCOPED_TRACE when a test calls it more than once, as the plain checks do not
// say which call failed.
void expectLayout(TestWorld& w, const Layout& l) {
    auto group = [&](const char* id) { return w.comp<CanvasGroup>(id); };
    auto image = [&](const char* id) { return w.comp<Image>(id); };
    EXPECT_FLOAT_EQ(group("joystick")->alpha, l.joystickAlpha);
    EXPECT_EQ(group("joystick")->interactable, l.joystickInput);
    EXPECT_EQ(group("joystick")->blocksRaycasts, l.joystickInput);
    EXPECT_FLOAT_EQ(group("arrows")->alpha, l.arrowsAlpha);
    EXPECT_EQ(group("arrows")->interactable, l.arrowsInput);
    EXPECT_EQ(group("arrows")->blocksRaycasts, l.arrowsInput);
    // A button's group and its image are checked apart: a group can stop taking input while its
    // picture is still drawn, and the other way round.
    for (const char* id : {"doors", "radio"}) {
        EXPECT_EQ(group(id)->interactable, l.carButtons) << id;
        EXPECT_EQ(group(id)->blocksRaycasts, l.carButtons) << id;
        EXPECT_EQ(image(id)->enabled(), l.carButtons) << id;
    }
    for (const char* id : {"pistol", "thunder", "run", "dron", "shield"}) {
        EXPECT_EQ(group(id)->interactable, l.walkButtons) << id;
        EXPECT_EQ(group(id)->blocksRaycasts, l.walkButtons) << id;
        EXPECT_EQ(image(id)->enabled(), l.walkButtons) << id;
    }
    EXPECT_EQ(w.obj("carCamera")->activeSelf(), l.carCamera);
}

// Walking shows the joystick at full alpha with the walking buttons. Driving swaps in the arrows,
// the car buttons and the car's camera.
constexpr Layout kWalking{1, true, 0, false, false, true, false};
constexpr Layout kDriving{0, false, 1, true, true, false, true};

TEST(Layout, OnAPhoneWalkingShowsTheJoystickAndDrivingTheArrowsWithTheCarButtons) {
    TestWorld w(controls());
    // Set before the first frame, so that the manager settles into the phone layout when it
    // starts.
    manager(w).ForceMobileMode = true;
    w.frames(1);
    EXPECT_TRUE(manager(w).IsMobile);
    {
        SCOPED_TRACE("walking");
        expectLayout(w, kWalking);
    }
    manager(w).autokola = true;
    w.frames(1);
    {
        SCOPED_TRACE("driving");
        expectLayout(w, kDriving);
        EXPECT_EQ(manager(w).MovementControl, MovementControls::Arrows);
    }
    manager(w).autokola = false;
    w.frames(1);
    {
        SCOPED_TRACE("walking again");
        expectLayout(w, kWalking);
        // The layout returns in full, but the control type does not: the arrows chosen for driving
        // remain set.
        EXPECT_EQ(manager(w).MovementControl, MovementControls::Arrows);  // stays on arrows
    }
}

TEST(Layout, OnADesktopDrivingHidesTheJoystickAndLeavesTheButtonsAsTheyWere) {
    TestWorld w(controls());
    w.frames(1);
    EXPECT_FALSE(manager(w).IsMobile);
    manager(w).autokola = true;
    w.frames(1);
    // Starts from the walking layout and changes only what driving alters on a desktop: the
    // joystick goes and the car's camera comes on. The arrows stay hidden and the buttons keep
    // their walking state.
    Layout desktopDriving = kWalking;
    desktopDriving.joystickAlpha = 0;
    desktopDriving.joystickInput = false;
    desktopDriving.carCamera = true;
    expectLayout(w, desktopDriving);
}

TEST(Layout, TheMobileFlagOfTheDeviceCountsAsWellAsTheForcedOne) {
    TestWorld w;
    // The device flag is set before the load, and ForceMobileMode is left alone, so the phone
    // layout can come only from the device.
    w.engine().input().setMobile(true);
    w.load(controls());
    // Driving is switched on before any frame has run, so the first frame must give the driving
    // layout without passing through walking.
    manager(w).autokola = true;
    w.frames(1);
    expectLayout(w, kDriving);
}

TEST(Movement, TheJoystickSetsPrimaryMovementOnlyOnMobileAndSetMovemento2OnlyWhileItTakesInput) {
    TestWorld w(controls());
    manager(w).ForceMobileMode = true;
    w.frames(1);
    InputManager& m = manager(w);
    // The value is stored as given, although the vector is longer than one.
    m.SetMovement1({0.5f, -1});
    EXPECT_EQ(m.PrimaryMovement, Vec2(0.5f, -1));
    m.autokola = true;
    w.frames(1);  // the joystick takes no input while driving
    // The call is ignored while the joystick takes no input, so the value from before the drive
    // remains. The same call works once walking is back.
    m.SetMovemento2({1, 1});
    EXPECT_EQ(m.PrimaryMovement, Vec2(0.5f, -1));
    m.autokola = false;
    w.frames(1);
    m.SetMovemento2({1, 1});
    EXPECT_EQ(m.PrimaryMovement, Vec2(1, 1));
    // Secondary movement follows the primary until an aim stick is dragged (none is set here).
    m.SetSecondaryMovement({-1, 0});
    EXPECT_EQ(m.SecondaryMovement, Vec2(1, 1));
}

}  // namespace
}  // namespace miasto::test
