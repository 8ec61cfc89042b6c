#pragma once
#include <string>
namespace miasto {
// The bundled scenes: next to the executable's build tree, or installed beside it.
std::string defaultScenesDir(const char* argv0);
bool displayAvailable();
}  // namespace miasto
