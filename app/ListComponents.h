#pragma once
#include <string>
namespace miasto {
// Every registered component type with its fields (name, type, default) and operations, as JSON.
std::string listComponentsJson();
}  // namespace miasto
