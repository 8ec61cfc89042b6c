// The event pump, fed through SDL's own queue and a virtual game controller.
#include <SDL.h>

#include "GlHarness.h"

using namespace miasto;
using namespace miasto::testing;

namespace {

// Feeds made-up input into SDL and checks what the window's pump turns it into. A test first pumps
// once to drain leftovers where they could disturb its counts or flags, then pushes SDL events or
// moves a virtual joystick, pumps again and looks up the result by type. The window, s_window,
// comes from the harness, so an event handler put on it must be taken off before the test ends.
class WindowTest : public GlHarness {
protected:
    // Polling has to come first: it gathers the events that takeEvents() then hands over.
    std::vector<WindowEvent> pump() {
        s_window->pollEvents();
        return s_window->takeEvents();
    }
    // The pointer leads into the caller's vector, so that vector must be a named one that outlives
    // it. With several matches the earliest is returned, with none nullptr, which the callers
    // check before reading a field.
    static const WindowEvent* first(const std::vector<WindowEvent>& events, WindowEventType type) {
        for (const WindowEvent& e : events)
            if (e.type == type) return &e;
        return nullptr;
    }
};

TEST_F(WindowTest, OpensAGl33ContextOfTheAskedSize) {
    EXPECT_TRUE(s_window->isOpen());
    EXPECT_EQ(s_window->width(), kWidth);
    EXPECT_EQ(s_window->height(), kHeight);
    EXPECT_EQ(s_window->drawableWidth(), kWidth);
    EXPECT_FALSE(s_window->glRenderer().empty());
    EXPECT_FALSE(s_window->videoDriver().empty());
}

TEST_F(WindowTest, TurnsKeysAndMouseIntoWindowEvents) {
    pump();
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_w;
    SDL_PushEvent(&key);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 30;
    click.button.y = 40;
    SDL_PushEvent(&click);
    SDL_Event touchCopy = click;  // SDL's mouse copy of a touch: dropped, the touch itself counts
    touchCopy.button.which = SDL_TOUCH_MOUSEID;
    SDL_PushEvent(&touchCopy);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 3;
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.5f;
    SDL_PushEvent(&finger);

    int handled = 0;
    // The lambda holds a reference to the local counter, hence the reset to nullptr right after
    // the pump; a handler left behind would write to a dead variable.
    s_window->setEventHandler([&](const WindowEvent&) { ++handled; });
    auto events = pump();
    s_window->setEventHandler(nullptr);
    EXPECT_EQ(handled, int(events.size()));

    const WindowEvent* k = first(events, WindowEventType::KeyDown);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->keyName, "w");
    EXPECT_EQ(k->key, 'w');
    // Two presses were pushed, but the one marked SDL_TOUCH_MOUSEID must not arrive, so the count
    // is 1 rather than 2.
    int mouseDowns = 0;
    for (const WindowEvent& e : events) mouseDowns += e.type == WindowEventType::MouseDown;
    EXPECT_EQ(mouseDowns, 1);
    const WindowEvent* m = first(events, WindowEventType::MouseDown);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->button, 1);
    EXPECT_FLOAT_EQ(m->x, 30);
    EXPECT_FLOAT_EQ(m->y, 40);
    const WindowEvent* t = first(events, WindowEventType::TouchDown);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->fingerId, 3);
    EXPECT_FLOAT_EQ(t->x, 0.25f);
}

TEST_F(WindowTest, AQuitEventAsksTheGameToStop) {
    pump();
    // Checked before the push, as a flag already up would make the last check prove nothing.
    EXPECT_FALSE(s_window->quitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    auto events = pump();
    EXPECT_NE(first(events, WindowEventType::Quit), nullptr);
    EXPECT_TRUE(s_window->quitRequested());
}

TEST_F(WindowTest, ReportsAGameControllerItsButtonsAndSticks) {
    // The test window is hidden and has no focus; a game window would.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    pump();
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    ASSERT_NE(stick, nullptr);
    auto added = pump();
    const WindowEvent* a = first(added, WindowEventType::ControllerAdded);
    ASSERT_NE(a, nullptr);
    // Copied out so that the button, axis and removal events can be matched to this same
    // controller.
    const int id = a->controllerId;

    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    // A virtual joystick's new state only shows when SDL next updates its joysticks, which happens
    // in the pump below. 32767 is the top of SDL's signed 16-bit axis range, so the event must
    // carry 1.0.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    auto input = pump();
    const WindowEvent* b = first(input, WindowEventType::ControllerButtonDown);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->controllerButton, ControllerButton::A);
    EXPECT_EQ(b->controllerId, id);
    const WindowEvent* x = first(input, WindowEventType::ControllerAxis);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->axis, ControllerAxis::LeftX);
    EXPECT_FLOAT_EQ(x->value, 1.0f);

    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(index);
    auto removed = pump();
    const WindowEvent* r = first(removed, WindowEventType::ControllerRemoved);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->controllerId, id);
}

}  // namespace
