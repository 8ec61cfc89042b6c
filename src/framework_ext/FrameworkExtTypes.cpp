#include "framework_ext/FrameworkExtTypes.h"

#include "framework_ext/CharacterChangeApereance.h"
#include "platform/scene/ReflectionImpl.h"

namespace miasto {
void registerFrameworkExtTypes() {
    TypeRegistry::instance().add<CharacterChangeApereance, CharacterAbility>("CharacterChangeApereance");
}
}  // namespace miasto
