// The names the game gives keyboard keys: lower case, as the window reports them ("w", "space",
// "left shift", "escape", "f11"). Scripts and the bindings file may write them in any case.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/input/Controller.h"

namespace miasto {

// The game's own name for the key called `name` in any case, or "" when no key is called that.
// A single character names its own key, as printable keys on any keyboard layout do.
std::string canonicalKeyName(const std::string& name);

// Every key the game names with more than one character, in lower case.
std::span<const std::string_view> namedKeys();

// The controller buttons' names in the bindings file and scripts ("a", "start", "dpup", ...).
std::string_view controllerButtonName(ControllerButton b);
// The button called `name` in any case, if one is.
std::optional<ControllerButton> controllerButtonFromName(std::string_view name);

}  // namespace miasto
