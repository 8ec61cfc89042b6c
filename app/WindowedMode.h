#pragma once
#include <string>
namespace miasto {
class Engine;
class Script;
// Runs the game in a window until the player quits (or the script ends, with a screenshot asked
// for); returns the final dump when asked.
std::string runWindowed(Engine& engine, Script* script, const std::string& screenshotPath, bool wantDump);
}  // namespace miasto
