// The names the game gives keyboard keys: lower case, as the window reports them ("w", "space",
// "left shift", "escape", "f11"). Scripts and the bindings file may write them in any case.
#pragma once

#include <string>

namespace miasto {

// The game's own name for the key called `name` in any case, or "" when no key is called that.
// A single character names its own key, as printable keys on any keyboard layout do.
std::string canonicalKeyName(const std::string& name);

}  // namespace miasto
