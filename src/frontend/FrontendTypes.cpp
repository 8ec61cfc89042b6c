#include "frontend/FrontendTypes.h"

#include "frontend/InteractPrompt.h"
#include "frontend/Minimap.h"
#include "frontend/MobileOnly.h"
#include "frontend/PauseMenu.h"
#include "frontend/PromptLabel.h"
#include "frontend/SettingsMenu.h"
#include "platform/scene/ReflectionImpl.h"

namespace miasto {
void registerFrontendTypes() {
    TypeRegistry::instance().add<MobileOnly>("MobileOnly");
    TypeRegistry::instance().add<PauseMenu>("PauseMenu");
    TypeRegistry::instance().add<InteractPrompt>("InteractPrompt");
    TypeRegistry::instance().add<PromptLabel>("PromptLabel");
    TypeRegistry::instance().add<SettingsMenu>("SettingsMenu");
    TypeRegistry::instance().add<Minimap>("Minimap");
}
}  // namespace miasto
