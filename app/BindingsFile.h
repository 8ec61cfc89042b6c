#pragma once
#include <string>
#include "platform/window/InputRouter.h"
namespace miasto {
// The bindings the player can edit: $XDG_CONFIG_HOME/miasto/bindings.json (else ~/.config/miasto/).
// Written with the defaults on first run:
//   {"keys": {"e": "Auto", "escape": "Pause", ...},        key name -> button
//    "buttons": {"a": "Jump", "start": "Pause", ...},      controller button -> button
//    "axes": [{"axis": "Vertical", "negative": "s", "positive": "w"}, ...],
//    "fullscreen": "f11"}
// Key and controller button names are matched without regard to case. A section of the wrong shape
// is reported and its defaults kept; an unknown key or controller button is reported once, naming
// it and the file, and left out.
std::string bindingsPath();
InputBindings loadBindings(const std::string& path);
// The same reading from the file's text; `label` names the file in the warnings.
InputBindings parseBindings(const std::string& text, const std::string& label);
}  // namespace miasto
