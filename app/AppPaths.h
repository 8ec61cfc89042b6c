#pragma once
#include <string>
namespace miasto {
// The game's data folder: $MIASTO_DATA_DIR, else share/miasto beside an installed executable;
// empty when neither (a build tree).
std::string dataDir();
// The bundled scenes: the data folder's, or the source tree's when run from its build tree.
std::string defaultScenesDir(const char* argv0);
// The interface font shipped in the data folder; empty for the system's.
std::string fontFile();
bool displayAvailable();
}  // namespace miasto
