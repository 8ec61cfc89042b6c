// Input and window events as plain data, so game code never sees SDL's types. Positions of the
// mouse are in window points; touch positions are normalised to [0, 1] over the window.
#pragma once

#include <cstdint>
#include <string>

#include "platform/input/Controller.h"

namespace miasto {

enum class WindowEventType {
    Quit,     // the window's close button, or the system asking us to stop
    Resized,  // width, height: the new size in points
    FocusGained,
    FocusLost,
    KeyDown,  // key, keyName, repeat
    KeyUp,
    TextInput,  // text (UTF-8)
    MouseMove,  // x, y
    MouseDown,  // x, y, button (1 left, 2 middle, 3 right)
    MouseUp,
    MouseWheel,  // wheelX, wheelY (positive: away from the user)
    TouchDown,   // fingerId, x, y (normalised)
    TouchUp,
    TouchMove,
    ControllerAdded,  // controllerId
    ControllerRemoved,
    ControllerButtonDown,  // controllerId, button
    ControllerButtonUp,
    ControllerAxis,  // controllerId, axis, value in [-1, 1] (triggers in [0, 1])
};

struct WindowEvent {
    WindowEventType type = WindowEventType::Quit;
    int32_t key = 0;        // key code: printable keys are their lower-case character
    std::string keyName{};  // lower-case key name: "w", "space", "left shift", "escape"
    bool repeat = false;    // key held down and repeating
    std::string text{};
    float x = 0, y = 0;
    int button = 0;
    float wheelX = 0, wheelY = 0;
    int64_t fingerId = 0;
    int controllerId = -1;
    ControllerButton controllerButton = ControllerButton::Other;
    ControllerAxis axis = ControllerAxis::Other;
    float value = 0;
    int width = 0, height = 0;
};

}  // namespace miasto
