#include "platform/framework/GameManager.h"

#include "platform/scene/PersistentState.h"
#include "platform/scene/Services.h"

namespace miasto {

GameManagerState& gameManager(Services& services) {
    static GameManagerState fallback;  // a scene run without an engine (unit tests)
    return services.persistent ? services.persistent->get<GameManagerState>() : fallback;
}

}  // namespace miasto
