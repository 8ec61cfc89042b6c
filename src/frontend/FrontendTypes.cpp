#include "frontend/FrontendTypes.h"

#include "frontend/MobileOnly.h"
#include "platform/scene/ReflectionImpl.h"

namespace miasto {
void registerFrontendTypes() { TypeRegistry::instance().add<MobileOnly>("MobileOnly"); }
}  // namespace miasto
