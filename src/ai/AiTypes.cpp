#include "ai/AiTypes.h"

#include "platform/scene/ReflectionImpl.h"

namespace miasto {
void registerAiTypes() {}
}  // namespace miasto
