#include "frontend/FrontendTypes.h"

#include "frontend/MobileOnly.h"
#include "frontend/PauseMenu.h"
#include "platform/scene/ReflectionImpl.h"

namespace miasto {
void registerFrontendTypes() {
    TypeRegistry::instance().add<MobileOnly>("MobileOnly");
    TypeRegistry::instance().add<PauseMenu>("PauseMenu");
}
}  // namespace miasto
