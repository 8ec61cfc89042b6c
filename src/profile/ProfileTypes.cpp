#include "profile/ProfileTypes.h"

#include "platform/scene/ReflectionImpl.h"
#include "profile/ClearPlayerProfile.h"

namespace miasto {
void registerProfileTypes() { TypeRegistry::instance().add<ClearPlayerProfile>("ClearPlayerProfile"); }
}  // namespace miasto
