/*
 * Passes scene changes on to the scene service, doing nothing when there is none.
 */
#include "platform/framework/LoadingScreen.h"

#include "platform/core/Log.h"
#include "platform/scene/Services.h"

namespace miasto::LoadingScreen {

void LoadScene(Services& services, const std::string& name) {
    if (!services.scenes) return;
    if (name.empty()) {
        logging::warning("no level name set; nothing to load");
        return;
    }
    // The message appears only when the service accepts the name.
    if (services.scenes->loadScene(name)) logging::info("loading " + name);
}

void ReloadCurrent(Services& services) {
    if (services.scenes) services.scenes->reloadScene();
}

}  // namespace miasto::LoadingScreen
