#pragma once
#include <string>
#include "platform/render/InputRouter.h"
namespace miasto {
// The keyboard bindings the player can edit: $XDG_CONFIG_HOME/miasto/bindings.json (else
// ~/.config/miasto/). Written with the defaults on first run; a broken file is reported and the
// defaults are used.
std::string bindingsPath();
InputBindings loadBindings(const std::string& path);
}  // namespace miasto
