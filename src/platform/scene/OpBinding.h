// A designer's binding of an interface event to a component operation: the button's onClick list.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/scene/Ref.h"

namespace miasto {

class GameObject;

struct OpBinding {
    Ref<GameObject> target;
    std::string component;
    std::string op;
};

// Runs the bound operation as a click would; a binding to a missing target is logged and skipped.
// Returns false when nothing ran.
bool invokeBinding(const OpBinding& binding);
void invokeBindings(const std::vector<OpBinding>& bindings);
// The same with an argument for operations that take one (a joystick's value).
bool invokeBinding(const OpBinding& binding, const nlohmann::json& arg);
void invokeBindings(const std::vector<OpBinding>& bindings, const nlohmann::json& arg);

}  // namespace miasto
