#include "frontend/FrontendTypes.h"

#include "frontend/DialoguePlayerTop.h"
#include "frontend/DialogueUiManager.h"
#include "frontend/MobileOnly.h"
#include "frontend/PauseMenu.h"
#include "frontend/minUIExample.h"
#include "platform/framework/dialogue/ConversationField.h"
#include "platform/scene/ReflectionImpl.h"

namespace miasto {
void registerFrontendTypes() {
    TypeRegistry::instance().add<MobileOnly>("MobileOnly");
    TypeRegistry::instance().add<PauseMenu>("PauseMenu");
    TypeRegistry::instance().add<DialogueUiManager, DialogueUi>("DialogueUiManager");
    TypeRegistry::instance().add<DialoguePlayerTop>("DialoguePlayerTop");
    TypeRegistry::instance().add<minUIExample>("minUIExample");
}
}  // namespace miasto
