// What each key and controller button does: keys and controller buttons to the game's named
// buttons, key pairs and sticks to its axes, and the fullscreen key. The rebinding operations
// work on the actions the player sees (a named button, a direction of movement, fullscreen) and
// keep every key and controller button to one action.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/Controller.h"

namespace miasto {

struct KeyAxis {
    std::string axis;
    std::string negativeKey, positiveKey;  // "" where no key is bound
};

struct StickAxis {
    ControllerAxis stick = ControllerAxis::LeftX;
    std::string axis;
    bool inverted = false;  // the sticks report up as negative
};

struct InputBindings {
    std::map<std::string, std::string> keyButtons;  // key name -> button name
    std::map<ControllerButton, std::string> controllerButtons;
    std::vector<KeyAxis> keyAxes;
    std::vector<StickAxis> stickAxes;
    float deadZone = 0.2f;              // stick travel ignored around the centre
    std::string fullscreenKey = "f11";  // the windowed game's fullscreen switch

    // E "Auto", Space "Jump", Shift "Drift", Ctrl "Boost"; WASD and the arrows; the left stick
    // moves, the right stick aims, A jumps, B "Auto", X "Boost", the right shoulder "Drift".
    static InputBindings defaults();
};

class Input;

// Whether a key bound to the positive (or negative) side of the named axis is held: how code
// that also answers to keys pressed straight into the input (a script's "key" steps, which no
// router turns into axes) reads the movement keys as the player bound them.
bool boundKeyHeld(const Input& in, const InputBindings& b, const std::string& axis, bool positive);

// One thing the player can rebind. `id` is the named button ("Jump"), "MoveForward",
// "MoveBack", "MoveLeft", "MoveRight" for the movement keys, or "Fullscreen".
struct BindAction {
    const char* id;
    const char* label;  // as the controls panel shows it
    bool pad;           // takes a controller button (movement is the stick's, fullscreen a key's)
};

namespace rebind {

// Every action, in the order the controls panel lists them.
const std::vector<BindAction>& actions();
// The label of an action id; a button no action lists (a hand-edited file) reads as its name.
std::string label(const std::string& action);

// The keys and controller buttons bound to an action, in the order the panel shows them.
std::vector<std::string> keysOf(const InputBindings& b, const std::string& action);
std::vector<ControllerButton> padsOf(const InputBindings& b, const std::string& action);
// The action a key or controller button is bound to, "" when it is free.
std::string keyUser(const InputBindings& b, const std::string& key);
std::string padUser(const InputBindings& b, ControllerButton pad);

// Binds `key` to `action` in place of `old` (or beside its keys when `old` is ""). When another
// action used `key`, that action gets `old` in exchange (or loses the key when `old` is "").
void bindKey(InputBindings& b, const std::string& action, const std::string& old, const std::string& key);
// The same for controller buttons.
void bindPad(InputBindings& b, const std::string& action, std::optional<ControllerButton> old, ControllerButton pad);

// What a prompt or the controls panel shows for a key ("e" -> "E", "left shift" -> "Left Shift")
// and for a controller button ("A", "LB", "Start" ...).
std::string keyGlyph(const std::string& keyName);
std::string padGlyph(ControllerButton button);

}  // namespace rebind

}  // namespace miasto
