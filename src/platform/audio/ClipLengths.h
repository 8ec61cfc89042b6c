// How long each named clip plays, so a source playing a clip once knows when it has finished,
// headless as in the window. Filled from the game's sound library.
#pragma once

#include <string>

namespace miasto {

void setClipLength(const std::string& clip, float seconds);
float clipLength(const std::string& clip);  // 0 when unknown: the clip never ends by itself
// The lengths of the game's built-in sounds, registered once per process.
void registerBuiltInClipLengths();

}  // namespace miasto
