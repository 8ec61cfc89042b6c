// Window events into the game's input, without a window: the events are made by hand.
#include <gtest/gtest.h>

#include "platform/window/InputRouter.h"

using namespace miasto;

namespace {

WindowEvent key(const char* name, bool down, bool repeat = false) {
    WindowEvent e;
    e.type = down ? WindowEventType::KeyDown : WindowEventType::KeyUp;
    e.keyName = name;
    e.repeat = repeat;
    return e;
}

WindowEvent pad(ControllerButton b, bool down) {
    WindowEvent e;
    e.type = down ? WindowEventType::ControllerButtonDown : WindowEventType::ControllerButtonUp;
    e.controllerButton = b;
    return e;
}

WindowEvent stick(ControllerAxis a, float v) {
    WindowEvent e;
    e.type = WindowEventType::ControllerAxis;
    e.axis = a;
    e.value = v;
    return e;
}

// Touch positions are fractions of the window, unlike the mouse event below, which carries window
// points.
WindowEvent touch(WindowEventType type, int64_t finger, float x, float y) {
    WindowEvent e;
    e.type = type;
    e.fingerId = finger;
    e.x = x;
    e.y = y;
    return e;
}

class InputRouterTest : public ::testing::Test {
protected:
    // Runs one whole frame: the router turns the events into input state, beginFrame makes that
    // state the one the getters report, and only then is the router told that the frame has been
    // sampled. An empty list still runs a frame, which lets a test watch what changes with time
    // alone.
    void send(std::initializer_list<WindowEvent> events) {
        for (const WindowEvent& e : events) router.handle(e, input);
        input.beginFrame();
        router.frameSampled();
    }
    Input input;
    InputRouter router;
};

TEST_F(InputRouterTest, KeysAreKeysAndBoundKeysAreButtons) {
    send({key("e", true)});
    EXPECT_TRUE(input.getKeyDown("e"));
    EXPECT_TRUE(input.getButtonDown("Auto"));
    send({key("e", true, true)});  // the key repeating is no new press
    EXPECT_TRUE(input.getButton("Auto"));
    EXPECT_FALSE(input.getButtonDown("Auto"));
    send({key("e", false)});
    EXPECT_TRUE(input.getButtonUp("Auto"));
    // Both events arrive before the frame begins, so the key is already up when the frame samples
    // it. The press must still be reported, or quick taps would vanish at low frame rates.
    send({key("m", true), key("m", false)});  // pressed and released inside one frame
    EXPECT_TRUE(input.getKeyDown("m"));
}

TEST_F(InputRouterTest, MovementComesFromWasdTheArrowsOrTheStickWhicheverPushesHarder) {
    struct Case {
        std::vector<WindowEvent> events;
        float horizontal, vertical;
    };
    // Opposite keys cancel out, so "a" with "d" gives 0. Between devices the larger push wins and
    // they are not added: -0.4 from the stick against 1 from "d" gives 1, not 0.6.
    const Case cases[] = {
        {{key("w", true)}, 0, 1},
        {{key("w", true), key("d", true)}, 1, 1},
        {{key("a", true), key("d", true)}, 0, 0},  // both ways at once
        {{key("left", true), key("down", true)}, -1, -1},
        {{stick(ControllerAxis::LeftX, 0.5f), stick(ControllerAxis::LeftY, -0.8f)},
         0.5f,
         0.8f},                                        // stick up is negative
        {{stick(ControllerAxis::LeftX, 0.1f)}, 0, 0},  // inside the dead zone
        {{stick(ControllerAxis::LeftX, -0.4f), key("d", true)}, 1, 0},
    };
    for (const Case& c : cases) {
        // Each case gets its own input and router, so keys held in one case do not push the axes
        // in the next. The fixture's pair is not used here.
        Input fresh;
        InputRouter r;
        for (const WindowEvent& e : c.events) r.handle(e, fresh);
        fresh.beginFrame();
        EXPECT_FLOAT_EQ(fresh.getAxis("Horizontal"), c.horizontal);
        EXPECT_FLOAT_EQ(fresh.getAxis("Vertical"), c.vertical);
    }
}

TEST_F(InputRouterTest, AButtonBoundTwiceStaysHeldUntilBothLetGo) {
    // The key and the controller button are both bound to "Auto", so letting go of one must not
    // release it while the other is down.
    send({key("e", true), pad(ControllerButton::B, true)});
    EXPECT_TRUE(input.getButton("Auto"));
    send({key("e", false)});
    EXPECT_TRUE(input.getButton("Auto")) << "the controller still holds it";
    send({pad(ControllerButton::B, false)});
    EXPECT_FALSE(input.getButton("Auto"));
    send({pad(ControllerButton::A, true)});
    EXPECT_TRUE(input.getButtonDown("Jump"));
}

TEST_F(InputRouterTest, TheMouseAndTheFirstFingerAreThePointerAndEveryFingerATouch) {
    // The size must be known before any touch arrives, because touch fractions are scaled by it:
    // 0.5 and 0.5 become 500 and 250.
    router.setWindowSize(1000, 500);
    WindowEvent move;
    move.type = WindowEventType::MouseDown;
    move.button = 1;
    move.x = 100;
    move.y = 50;
    send({move});
    EXPECT_TRUE(input.pointerDown());
    EXPECT_EQ(input.pointerPosition(), (Vec2{100, 50}));
    // The same event is sent again as a release, with button and position unchanged.
    move.type = WindowEventType::MouseUp;
    send({move});
    EXPECT_TRUE(input.pointerUp());

    // Finger 12 lands at 0.1 of 1000 and 0.2 of 500, which is (100, 100). The ids are arbitrary
    // numbers, and touches are listed in the order they came down.
    send({touch(WindowEventType::TouchDown, 11, 0.5f, 0.5f), touch(WindowEventType::TouchDown, 12, 0.1f, 0.2f)});
    ASSERT_EQ(input.touches().size(), 2u);
    EXPECT_TRUE(input.touches()[0].began);
    EXPECT_EQ(input.touches()[0].position, (Vec2{500, 250}));
    EXPECT_EQ(input.touches()[1].position, (Vec2{100, 100}));
    EXPECT_TRUE(input.pointerDown());
    EXPECT_EQ(input.pointerPosition(), (Vec2{500, 250})) << "the first finger is the pointer";

    // Finger 11 sends nothing this frame but stays in the list, so finger 12 keeps index 1. Its
    // new place is 0.2 of 1000 and 0.2 of 500.
    send({touch(WindowEventType::TouchMove, 12, 0.2f, 0.2f)});
    ASSERT_EQ(input.touches().size(), 2u);
    EXPECT_FALSE(input.touches()[1].began);
    EXPECT_EQ(input.touches()[1].position, (Vec2{200, 100}));
    // A lifted finger stays listed for one more frame with its ended flag set, so game code gets a
    // chance to see it go.
    send({touch(WindowEventType::TouchUp, 11, 0.5f, 0.5f)});
    ASSERT_EQ(input.touches().size(), 2u);
    EXPECT_TRUE(input.touches()[0].ended);
    EXPECT_TRUE(input.pointerUp());
    send({});
    EXPECT_EQ(input.touches().size(), 1u) << "an ended finger is gone the frame after";
}

TEST_F(InputRouterTest, LosingFocusLetsGoOfEverything) {
    send({key("w", true), key("space", true), pad(ControllerButton::X, true), stick(ControllerAxis::LeftX, 1)});
    EXPECT_TRUE(input.getButton("Jump"));
    // No release events are sent for the keys, the button or the stick, so the router has to let
    // go of them itself. The change is read after the next beginFrame, as with ordinary events.
    router.releaseAll(input);
    input.beginFrame();
    EXPECT_FALSE(input.getButton("Jump"));
    EXPECT_FALSE(input.getButton("Boost"));
    EXPECT_FALSE(input.getKey("w"));
    EXPECT_FLOAT_EQ(input.getAxis("Vertical"), 0);
    EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), 0);
}

}  // namespace

namespace {

TEST_F(InputRouterTest, PromptsNameTheKeyOrTheButtonOfTheDeviceLastUsed) {
    // Published once by hand, before any event, to get the starting prompts. The later changes in
    // this test appear without another call, so the router renews them when the device changes.
    router.publishGlyphs(input);
    EXPECT_EQ(input.glyph("Auto"), "E");
    EXPECT_EQ(input.glyph("Drift"), "Left Shift");
    send({pad(ControllerButton::X, true)});
    EXPECT_TRUE(input.usingController());
    EXPECT_EQ(input.glyph("Auto"), "B");
    EXPECT_EQ(input.glyph("Drift"), "RB");
    send({stick(ControllerAxis::LeftX, 0.1f)});  // a resting stick's drift switches nothing
    send({key("w", true)});
    EXPECT_EQ(input.glyph("Auto"), "E");
    // Unplugging the controller hands the prompts back to the keyboard.
    send({pad(ControllerButton::A, true)});
    // Button A is still held at this point and no release for it will come. Removing the
    // controller must therefore let go of "UiSubmit" as well as switch the prompts.
    WindowEvent removed;
    removed.type = WindowEventType::ControllerRemoved;
    send({removed});
    EXPECT_FALSE(input.usingController());
    EXPECT_FALSE(input.getButton("UiSubmit"));
}

TEST_F(InputRouterTest, TheDPadTheStickAAndBDriveMenus) {
    send({pad(ControllerButton::DPadDown, true)});
    EXPECT_TRUE(input.getButtonDown("UiDown"));
    send({pad(ControllerButton::DPadDown, false)});
    EXPECT_FALSE(input.getButton("UiDown"));
    // The stick steps once when pushed past half way and lets go only below a third.
    send({stick(ControllerAxis::LeftY, -0.6f)});
    EXPECT_TRUE(input.getButtonDown("UiUp"));
    // -0.4 lies between the two thresholds: the button stays held, but no second press is counted.
    // With a single threshold, a stick hovering near it would step the menu again and again.
    send({stick(ControllerAxis::LeftY, -0.4f)});
    EXPECT_TRUE(input.getButton("UiUp"));
    EXPECT_FALSE(input.getButtonDown("UiUp"));
    send({stick(ControllerAxis::LeftY, -0.2f)});
    EXPECT_FALSE(input.getButton("UiUp"));
    // One button can drive several names at once: A gives both "UiSubmit" and "Jump".
    send({pad(ControllerButton::A, true), pad(ControllerButton::Start, true)});
    EXPECT_TRUE(input.getButtonDown("UiSubmit"));
    EXPECT_TRUE(input.getButtonDown("Jump"));  // the game's own binding holds too
    EXPECT_TRUE(input.getButtonDown("Pause"));
}

}  // namespace
