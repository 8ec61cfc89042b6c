/*
 * Enters the frontend's component classes in the type registry, each under a text name equal to
 * its class name. Code that names a component by text, such as the button bindings SettingsMenu
 * builds, depends on these spellings.
 */
#include "frontend/FrontendTypes.h"

#include "frontend/AdsManagerMoj.h"
#include "frontend/ControlsMenu.h"
#include "frontend/DialoguePlayerTop.h"
#include "frontend/DialogueUiManager.h"
#include "frontend/GamesServiceScript.h"
#include "frontend/InteractPrompt.h"
#include "frontend/MainMenu.h"
#include "frontend/Minimap.h"
#include "frontend/MobileOnly.h"
#include "frontend/NextAdTimer.h"
#include "frontend/NextAdTimer2.h"
#include "frontend/PauseMenu.h"
#include "frontend/PromptLabel.h"
#include "frontend/SettingsMenu.h"
#include "frontend/SocialPassLevel.h"
#include "frontend/minUIExample.h"
#include "platform/framework/dialogue/ConversationField.h"
#include "platform/scene/ReflectionImpl.h"

namespace miasto {
void registerFrontendTypes() {
    TypeRegistry::instance().add<MobileOnly>("MobileOnly");
    TypeRegistry::instance().add<PauseMenu>("PauseMenu");
    TypeRegistry::instance().add<InteractPrompt>("InteractPrompt");
    TypeRegistry::instance().add<PromptLabel>("PromptLabel");
    // SettingsMenu binds its own buttons with this same text, so a rename has to be made in both
    // places.
    TypeRegistry::instance().add<SettingsMenu>("SettingsMenu");
    // The CONTROLS button that SettingsMenu builds names its target by this text.
    TypeRegistry::instance().add<ControlsMenu>("ControlsMenu");
    TypeRegistry::instance().add<Minimap>("Minimap");
    TypeRegistry::instance().add<GamesServiceScript>("GamesServiceScript");
    TypeRegistry::instance().add<SocialPassLevel>("SocialPassLevel");
    TypeRegistry::instance().add<MainMenu>("MainMenu");
    TypeRegistry::instance().add<AdsManagerMoj>("AdsManagerMoj");
    TypeRegistry::instance().add<NextAdTimer>("NextAdTimer");
    TypeRegistry::instance().add<NextAdTimer2>("NextAdTimer2");
    // DialogueUi is given as well because DialogueUiManager derives from it and not directly from
    // Component.
    TypeRegistry::instance().add<DialogueUiManager, DialogueUi>("DialogueUiManager");
    TypeRegistry::instance().add<DialoguePlayerTop>("DialoguePlayerTop");
    TypeRegistry::instance().add<minUIExample>("minUIExample");
}
}  // namespace miasto
