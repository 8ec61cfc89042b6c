#include "missions/MissionsTypes.h"

#include "platform/scene/ReflectionImpl.h"

namespace miasto {
void registerMissionsTypes() {}
}  // namespace miasto
