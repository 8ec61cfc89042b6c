#include "world/WorldTypes.h"

#include "platform/scene/ReflectionImpl.h"

namespace miasto {
void registerWorldTypes() {}
}  // namespace miasto
