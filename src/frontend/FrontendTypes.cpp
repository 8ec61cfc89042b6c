#include "frontend/FrontendTypes.h"

#include "frontend/AdsManagerMoj.h"
#include "frontend/GamesServiceScript.h"
#include "frontend/MainMenu.h"
#include "frontend/MobileOnly.h"
#include "frontend/NextAdTimer.h"
#include "frontend/NextAdTimer2.h"
#include "frontend/PauseMenu.h"
#include "frontend/SocialPassLevel.h"
#include "platform/scene/ReflectionImpl.h"

namespace miasto {
void registerFrontendTypes() {
    TypeRegistry::instance().add<MobileOnly>("MobileOnly");
    TypeRegistry::instance().add<PauseMenu>("PauseMenu");
    TypeRegistry::instance().add<GamesServiceScript>("GamesServiceScript");
    TypeRegistry::instance().add<SocialPassLevel>("SocialPassLevel");
    TypeRegistry::instance().add<MainMenu>("MainMenu");
    TypeRegistry::instance().add<AdsManagerMoj>("AdsManagerMoj");
    TypeRegistry::instance().add<NextAdTimer>("NextAdTimer");
    TypeRegistry::instance().add<NextAdTimer2>("NextAdTimer2");
}
}  // namespace miasto
