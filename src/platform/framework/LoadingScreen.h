// Scene changes as the framework makes them: through the loading screen, which here loads the
// scene at the end of the frame and logs what it does.
#pragma once

#include <string>

namespace miasto {

struct Services;

namespace LoadingScreen {
void LoadScene(Services& services, const std::string& name);
void ReloadCurrent(Services& services);
}  // namespace LoadingScreen

}  // namespace miasto
