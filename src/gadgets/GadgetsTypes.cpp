#include "gadgets/GadgetsTypes.h"

#include "platform/scene/ReflectionImpl.h"

namespace miasto {
void registerGadgetsTypes() {}
}  // namespace miasto
