/*
 * Turns window events into the buttons, axes, pointer and touches of an Input. handle first
 * records what is held in the router's own sets, then works out the affected names again from
 * those sets, so sources bound to one name do not cancel each other. Touches stay listed until
 * frameSampled, which has to run after the frame has read them. releaseAll forgets everything held
 * but leaves the bindings alone.
 */
#include "platform/render/InputRouter.h"

#include <algorithm>
#include <cmath>

namespace miasto {

InputBindings InputBindings::defaults() {
    InputBindings b;
    b.keyButtons = {{"e", "Auto"}, {"space", "Jump"}, {"left shift", "Drift"}, {"right shift", "Drift"},
                    {"left ctrl", "Boost"}, {"right ctrl", "Boost"}, {"c", "Crouch"},
                    {"q", "Drone"}, {"f", "Shield"}, {"i", "Inventory"}, {"tab", "Inventory"}, {"r", "Radio"}, {"j", "Shoot"}};
    b.controllerButtons = {{ControllerButton::A, "Jump"}, {ControllerButton::B, "Auto"},
                           {ControllerButton::X, "Boost"}, {ControllerButton::RightShoulder, "Drift"},
                           {ControllerButton::Y, "Drone"}, {ControllerButton::LeftShoulder, "Shield"},
                           {ControllerButton::Back, "Inventory"}, {ControllerButton::DPadUp, "Radio"},
                           {ControllerButton::DPadDown, "Shoot"}, {ControllerButton::LeftStick, "Crouch"}};
    b.keyAxes = {{"Horizontal", "a", "d"}, {"Horizontal", "left", "right"}, {"Vertical", "s", "w"}, {"Vertical", "down", "up"}};
    // The flag marks axes that updateAxes negates: a LeftY reading of -1 becomes Vertical +1.
    b.stickAxes = {{ControllerAxis::LeftX, "Horizontal", false}, {ControllerAxis::LeftY, "Vertical", true},
                   {ControllerAxis::RightX, "SecondaryHorizontal", false}, {ControllerAxis::RightY, "SecondaryVertical", true}};
    return b;
}

void InputRouter::updateButton(const std::string& name, Input& input) {
    // A named button is held while any key or controller button bound to it is.
    bool held = false;
    // With both shift keys down, letting go of one leaves Drift held.
    for (const auto& [key, button] : m_bindings.keyButtons) held |= button == name && m_keysHeld.count(key);
    for (const auto& [pad, button] : m_bindings.controllerButtons) held |= button == name && m_padHeld.count(pad);
    input.setButton(name, held);
}

void InputRouter::updateAxes(Input& input) {
    std::map<std::string, float> keys, sticks;
    for (const KeyAxis& k : m_bindings.keyAxes) {
        // Opposite keys cancel to 0.
        float v = float(m_keysHeld.count(k.positiveKey)) - float(m_keysHeld.count(k.negativeKey));
        float& slot = keys[k.axis];
        // The stronger binding wins and a tie keeps the earlier one: "a" with "right" gives -1,
        // since +1 is not stronger.
        if (std::abs(v) > std::abs(slot)) slot = v;
    }
    for (const StickAxis& s : m_bindings.stickAxes) {
        auto it = m_sticks.find(s.stick);
        float v = it == m_sticks.end() ? 0.0f : it->second;
        // Readings inside the dead zone become 0; those outside are passed on unscaled.
        if (std::abs(v) < m_bindings.deadZone) v = 0;
        if (s.inverted) v = -v;
        float& slot = sticks[s.axis];
        if (std::abs(v) > std::abs(slot)) slot = v;
        // The loop below walks only keys, so an axis bound to sticks alone needs an entry here or
        // it would never be set.
        keys.try_emplace(s.axis, 0.0f);
    }
    // Whichever device pushes harder wins.
    for (const auto& [axis, fromKeys] : keys) {
        float fromStick = sticks.count(axis) ? sticks[axis] : 0.0f;
        // On equal strength the keys win.
        input.setAxis(axis, std::abs(fromStick) > std::abs(fromKeys) ? fromStick : fromKeys);
    }
}

void InputRouter::handle(const WindowEvent& e, Input& input) {
    switch (e.type) {
        case WindowEventType::KeyDown:
        case WindowEventType::KeyUp: {
            const bool down = e.type == WindowEventType::KeyDown;
            // Key repeats are dropped so that holding a key counts as one press.
            if (down && e.repeat) return;
            if (down) m_keysHeld.insert(e.keyName);
            else m_keysHeld.erase(e.keyName);
            input.setKey(e.keyName, down);
            // m_keysHeld must already be up to date, because updateButton and updateAxes read it.
            if (auto it = m_bindings.keyButtons.find(e.keyName); it != m_bindings.keyButtons.end()) updateButton(it->second, input);
            updateAxes(input);
            break;
        }
        case WindowEventType::ControllerButtonDown:
        case WindowEventType::ControllerButtonUp: {
            if (e.type == WindowEventType::ControllerButtonDown) m_padHeld.insert(e.controllerButton);
            else m_padHeld.erase(e.controllerButton);
            if (auto it = m_bindings.controllerButtons.find(e.controllerButton); it != m_bindings.controllerButtons.end())
                updateButton(it->second, input);
            break;
        }
        case WindowEventType::ControllerAxis:
            m_sticks[e.axis] = e.value;
            updateAxes(input);
            break;
        case WindowEventType::ControllerRemoved:
            m_padHeld.clear();
            m_sticks.clear();
            // Each bound name is worked out again rather than released, since a key may still hold
            // it.
            for (const auto& [pad, button] : m_bindings.controllerButtons) updateButton(button, input);
            updateAxes(input);
            break;
        case WindowEventType::MouseMove:
        case WindowEventType::MouseDown:
        case WindowEventType::MouseUp:
            // Only button 1 presses the pointer; the others just update its position.
            if (e.type != WindowEventType::MouseMove && e.button == 1) m_mouseHeld = e.type == WindowEventType::MouseDown;
            m_pointer = {e.x, e.y};
            input.setPointer(m_pointer, m_mouseHeld);
            break;
        case WindowEventType::TouchDown:
        case WindowEventType::TouchMove:
        case WindowEventType::TouchUp: {
            // Touch positions arrive as fractions of the window: 0.5 across a width of 1280 is
            // 640.
            const Vec2 p{e.x * float(m_width), e.y * float(m_height)};
            Touch& t = m_touches[e.fingerId];
            // The mask keeps the id a non-negative int.
            if (e.type == WindowEventType::TouchDown) t = Touch{int(e.fingerId & 0x7fffffff), p, true, false};
            t.position = p;
            // Once set, ended stays set until the finger is forgotten or touches down again.
            t.ended = t.ended || e.type == WindowEventType::TouchUp;
            // The first finger down drives the pointer, and others cannot take it over. After it
            // lifts, the next finger to touch down does.
            if (e.type == WindowEventType::TouchDown && m_pointerFinger < 0) m_pointerFinger = e.fingerId;
            if (e.fingerId == m_pointerFinger) {
                m_pointer = p;
                input.setPointer(p, !t.ended);
                if (t.ended) m_pointerFinger = -1;
            }
            // The full list is sent on each touch event, including fingers that have ended but
            // were not yet sampled.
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
        // erase returns the next iterator, so the walk stays valid while entries go.
        it = it->second.ended ? m_touches.erase(it) : std::next(it);
    }
}

void InputRouter::releaseAll(Input& input) {
    m_keysHeld.clear();
    m_padHeld.clear();
    m_sticks.clear();
    m_mouseHeld = false;
    m_touches.clear();
    m_pointerFinger = -1;
    input.releaseAll();
    // The pointer stays where it was and is only released.
    input.setPointer(m_pointer, false);
    input.setTouches({});
}

}  // namespace miasto
