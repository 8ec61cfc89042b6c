/*
 * Keeps what is held on the keyboard, controller, mouse and touch screen, and works out the game's
 * named buttons, axes, pointer and touches from it. handle() first offers an event to capture(),
 * then updates the held state and recomputes what depends on it, so two sources of one button or
 * axis do not cancel each other. A change of device republishes the prompts' glyphs.
 * frameSampled() must follow the frame's reading of the input, or touch edges would be seen again;
 * releaseAll() drops the held state.
 */
#include "platform/window/InputRouter.h"

#include <algorithm>
#include <cmath>

namespace miasto {

namespace {

// Menus take the d-pad, A and B on every controller, beside whatever the game binds them to.
const char* menuButton(ControllerButton b) {
    switch (b) {
        case ControllerButton::DPadUp: return "UiUp";
        case ControllerButton::DPadDown: return "UiDown";
        case ControllerButton::DPadLeft: return "UiLeft";
        case ControllerButton::DPadRight: return "UiRight";
        case ControllerButton::A: return "UiSubmit";
        case ControllerButton::B: return "UiCancel";
        default: return nullptr;
    }
}

}  // namespace

std::string InputRouter::keyGlyph(const std::string& keyName) { return rebind::keyGlyph(keyName); }

std::string InputRouter::controllerGlyph(ControllerButton b) { return rebind::padGlyph(b); }

void InputRouter::publishGlyphs(Input& input) const {
    std::map<std::string, std::string> glyphs;
    if (m_usingController) {
        // try_emplace keeps the first glyph a button gets, so with a controller in use its names
        // go in before the keys and win over them.
        for (const auto& [pad, button] : m_bindings.controllerButtons) glyphs.try_emplace(button, controllerGlyph(pad));
    }
    // Keys name what the controller leaves unnamed (and everything on the keyboard).
    for (const auto& [key, button] : m_bindings.keyButtons) glyphs.try_emplace(button, keyGlyph(key));
    for (const auto& [button, glyph] : glyphs) input.setGlyph(button, glyph);
    input.setUsingController(m_usingController);
}

void InputRouter::useDevice(bool controller, Input& input) {
    // Runs on every press, so the glyphs are rebuilt only when the device really changes.
    if (controller == m_usingController) return;
    m_usingController = controller;
    publishGlyphs(input);
}

void InputRouter::updateMenuStick(Input& input) {
    // Pushed past half way a direction holds; it lets go below a third, so a wobbling stick
    // does not step a menu twice.
    auto stick = [&](ControllerAxis a) {
        auto it = m_sticks.find(a);
        return it == m_sticks.end() ? 0.0f : it->second;
    };
    const float x = stick(ControllerAxis::LeftX), y = stick(ControllerAxis::LeftY);
    // Each direction is measured as a positive push, and a positive y means down. At y = 0.6
    // UiDown starts to hold; at 0.4 it still holds, though 0.4 alone would not have started it; at
    // 0.3 it lets go.
    const std::pair<const char*, float> dirs[] = {{"UiLeft", -x}, {"UiRight", x}, {"UiUp", -y}, {"UiDown", y}};
    for (const auto& [name, push] : dirs) {
        const bool was = m_stickMenu.count(name) > 0;
        const bool now = was ? push > 0.33f : push > 0.5f;
        // Writing only on a change keeps a resting stick from releasing a direction the d-pad
        // holds.
        if (now == was) continue;
        if (now)
            m_stickMenu.insert(name);
        else
            m_stickMenu.erase(name);
        // When the stick lets go, the direction stays down if the d-pad still presses it.
        bool padHeld = false;
        for (ControllerButton b : m_padHeld)
            if (const char* m = menuButton(b); m && std::string(m) == name) padHeld = true;
        input.setButton(name, now || padHeld);
    }
}

void InputRouter::updateButton(const std::string& name, Input& input) {
    // A named button is held while any key or controller button bound to it is.
    bool held = false;
    // Recomputed from everything held, so with two keys bound to one button, letting go of one
    // does not release it.
    for (const auto& [key, button] : m_bindings.keyButtons) held |= button == name && m_keysHeld.count(key);
    for (const auto& [pad, button] : m_bindings.controllerButtons) held |= button == name && m_padHeld.count(pad);
    input.setButton(name, held);
}

void InputRouter::updateAxes(Input& input) {
    std::map<std::string, float> keys, sticks;
    for (const KeyAxis& k : m_bindings.keyAxes) {
        // Gives 1, -1 or 0; opposite keys held together cancel out. When several key pairs feed
        // one axis, the strongest counts.
        float v = float(m_keysHeld.count(k.positiveKey)) - float(m_keysHeld.count(k.negativeKey));
        float& slot = keys[k.axis];
        if (std::abs(v) > std::abs(slot)) slot = v;
    }
    for (const StickAxis& s : m_bindings.stickAxes) {
        auto it = m_sticks.find(s.stick);
        float v = it == m_sticks.end() ? 0.0f : it->second;
        if (std::abs(v) < m_bindings.deadZone) v = 0;
        if (s.inverted) v = -v;
        float& slot = sticks[s.axis];
        if (std::abs(v) > std::abs(slot)) slot = v;
        // The loop below walks only the axes in keys, so an axis bound to a stick alone needs an
        // entry there too.
        keys.try_emplace(s.axis, 0.0f);
    }
    // Whichever device pushes harder wins.
    for (const auto& [axis, fromKeys] : keys) {
        float fromStick = sticks.count(axis) ? sticks[axis] : 0.0f;
        // A tie goes to the keys: a stick at 1 against a key at -1 gives -1.
        input.setAxis(axis, std::abs(fromStick) > std::abs(fromKeys) ? fromStick : fromKeys);
    }
}

// Presses are swallowed while a capture waits, even of the wrong kind: a controller button pressed
// while a key is awaited does nothing but switch the device. Releases and movements return false
// and go on to handle(), so a key held since before the capture can still be let go.
bool InputRouter::capture(const WindowEvent& e, Input& input) {
    const Input::Capture what = input.capturing();
    if (what == Input::Capture::None) return false;
    switch (e.type) {
        case WindowEventType::KeyDown:
            if (e.repeat) return true;
            if (e.keyName == "escape")
                input.cancelCapture();
            else if (what == Input::Capture::Key && !e.keyName.empty())
                input.captureKey(e.keyName);
            return true;
        case WindowEventType::ControllerButtonDown:
            useDevice(true, input);
            if (what == Input::Capture::Pad && e.controllerButton != ControllerButton::Other)
                input.capturePad(e.controllerButton);
            return true;
        case WindowEventType::MouseDown: input.cancelCapture(); return true;
        default: return false;
    }
}

void InputRouter::handle(const WindowEvent& e, Input& input) {
    // A press the rebinding panel waits for goes to it, not to the game.
    if (capture(e, input)) return;
    switch (e.type) {
        case WindowEventType::KeyDown:
        case WindowEventType::KeyUp: {
            const bool down = e.type == WindowEventType::KeyDown;
            if (down && e.repeat) return;
            if (down) useDevice(false, input);
            // The held set must change before updateButton() and updateAxes() run, since both read
            // it.
            if (down)
                m_keysHeld.insert(e.keyName);
            else
                m_keysHeld.erase(e.keyName);
            input.setKey(e.keyName, down);
            if (auto it = m_bindings.keyButtons.find(e.keyName); it != m_bindings.keyButtons.end())
                updateButton(it->second, input);
            updateAxes(input);
            break;
        }
        case WindowEventType::ControllerButtonDown:
        case WindowEventType::ControllerButtonUp: {
            const bool down = e.type == WindowEventType::ControllerButtonDown;
            if (down)
                m_padHeld.insert(e.controllerButton);
            else
                m_padHeld.erase(e.controllerButton);
            if (down) useDevice(true, input);
            // The mirror of the check in updateMenuStick(): releasing the d-pad leaves the
            // direction down while the stick holds it.
            if (const char* menu = menuButton(e.controllerButton))
                input.setButton(menu, down || m_stickMenu.count(menu) > 0);
            if (auto it = m_bindings.controllerButtons.find(e.controllerButton);
                it != m_bindings.controllerButtons.end())
                updateButton(it->second, input);
            break;
        }
        case WindowEventType::ControllerAxis:
            m_sticks[e.axis] = e.value;
            // Only a firm push counts as switching to the controller, so a slightly drifting stick
            // does not change the prompts.
            if (std::abs(e.value) > 0.5f) useDevice(true, input);
            updateAxes(input);
            updateMenuStick(input);
            break;
        case WindowEventType::ControllerRemoved:
            // The state is emptied first, because the updates below work from it: with no stick
            // values every direction in m_stickMenu falls back to 0 and is released.
            m_padHeld.clear();
            m_sticks.clear();
            updateMenuStick(input);
            for (const char* menu : {"UiUp", "UiDown", "UiLeft", "UiRight", "UiSubmit", "UiCancel"})
                input.setButton(menu, false);
            useDevice(false, input);
            // Recomputed rather than set to false, so a button whose key is still down stays held.
            for (const auto& [pad, button] : m_bindings.controllerButtons) updateButton(button, input);
            updateAxes(input);
            break;
        case WindowEventType::MouseMove:
        case WindowEventType::MouseDown:
        case WindowEventType::MouseUp:
            // Only button 1 changes whether the pointer is held; other buttons just move it.
            if (e.type != WindowEventType::MouseMove && e.button == 1)
                m_mouseHeld = e.type == WindowEventType::MouseDown;
            if (e.type == WindowEventType::MouseDown) useDevice(false, input);
            m_pointer = {e.x, e.y};
            input.setPointer(m_pointer, m_mouseHeld);
            break;
        case WindowEventType::TouchDown:
        case WindowEventType::TouchMove:
        case WindowEventType::TouchUp: {
            // Touch events carry fractions of the window: x = 0.5 in a window 1280 wide becomes
            // 640.
            const Vec2 p{e.x * float(m_width), e.y * float(m_height)};
            Touch& t = m_touches[e.fingerId];
            if (e.type == WindowEventType::TouchDown) t = Touch{int(e.fingerId & 0x7fffffff), p, true, false};
            t.position = p;
            // Stays set until frameSampled(), so a tap that begins and ends between two frames
            // still shows both edges.
            t.ended = t.ended || e.type == WindowEventType::TouchUp;
            // The first finger down drives the pointer, and -1 means none does. When it lifts, a
            // finger already resting on the screen does not take over; the next one to come down
            // does.
            if (e.type == WindowEventType::TouchDown && m_pointerFinger < 0) m_pointerFinger = e.fingerId;
            if (e.fingerId == m_pointerFinger) {
                m_pointer = p;
                input.setPointer(p, !t.ended);
                if (t.ended) m_pointerFinger = -1;
            }
            std::vector<Touch> touches;
            for (const auto& [finger, touch] : m_touches) touches.push_back(touch);
            input.setTouches(touches);
            break;
        }
        default: break;
    }
}

void InputRouter::frameSampled() {
    // Began and ended are seen in one frame; an ended finger is then forgotten.
    for (auto it = m_touches.begin(); it != m_touches.end();) {
        it->second.began = false;
        it = it->second.ended ? m_touches.erase(it) : std::next(it);
    }
}

// The pointer keeps its place and is only released; the device in use and the bindings stay as
// they are.
void InputRouter::releaseAll(Input& input) {
    m_keysHeld.clear();
    m_padHeld.clear();
    m_sticks.clear();
    m_stickMenu.clear();
    m_mouseHeld = false;
    m_touches.clear();
    m_pointerFinger = -1;
    input.releaseAll();
    input.setPointer(m_pointer, false);
    input.setTouches({});
}

}  // namespace miasto
