// A game controller as the game sees it: the standard layout's buttons and axes.
#pragma once

namespace miasto {

// The standard controller layout: face buttons by position (A is the bottom one).
enum class ControllerButton {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
    Other
};
enum class ControllerAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Other };

}  // namespace miasto
