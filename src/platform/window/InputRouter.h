// Turns window events into the game's input: every key under its name, bound keys and
// controller buttons as named buttons, WASD / arrows and the left stick as the movement axes,
// the mouse and the first finger as the pointer, and every finger as a touch. Positions are
// window points, as the interface's pointer events expect. While the game waits for a new key or
// controller button (rebinding), the next press goes to it instead; Escape or a click cancels.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/InputBindings.h"
#include "platform/render/WindowEvent.h"

namespace miasto {

class InputRouter {
public:
    explicit InputRouter(InputBindings bindings = InputBindings::defaults()) : m_bindings(std::move(bindings)) {}

    InputBindings& bindings() { return m_bindings; }
    void handle(const WindowEvent& event, Input& input);
    void setWindowSize(int width, int height) {
        m_width = width;
        m_height = height;
    }
    void releaseAll(Input& input);  // focus lost: nothing stays held
    void frameSampled();            // after the frame has read the input: touch edges are spent
    // Names every bound button on the device in use ("E" or "B") for the game's prompts; called
    // by handle() when the player switches devices, and by the owner after changing bindings.
    void publishGlyphs(Input& input) const;

    static std::string keyGlyph(const std::string& keyName);      // "e" -> "E", "left shift" -> "Left Shift"
    static std::string controllerGlyph(ControllerButton button);  // "A", "LB", "Start" ...

private:
    bool capture(const WindowEvent& event, Input& input);  // true when the event was taken by a capture
    void updateAxes(Input& input);
    void updateButton(const std::string& name, Input& input);
    void useDevice(bool controller, Input& input);
    void updateMenuStick(Input& input);

    InputBindings m_bindings;
    std::set<std::string> m_keysHeld;
    std::set<ControllerButton> m_padHeld;
    std::map<ControllerAxis, float> m_sticks;
    std::map<int64_t, Touch> m_touches;
    int64_t m_pointerFinger = -1;
    bool m_mouseHeld = false;
    bool m_usingController = false;
    std::set<std::string> m_stickMenu;  // menu directions the left stick holds
    Vec2 m_pointer;
    int m_width = 1280, m_height = 720;
};

}  // namespace miasto
