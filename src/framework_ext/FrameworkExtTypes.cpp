/*
 * Enters the character model switcher and the shop drop effect in the type registry by name.
 */
#include "framework_ext/FrameworkExtTypes.h"

#include "framework_ext/CharacterChangeApereance.h"
#include "framework_ext/ShopDropsFeedback.h"
#include "gadgets/CharacterReleaseDrone.h"
#include "platform/framework/FeedbackPlayer.h"
#include "platform/framework/InputManager.h"
#include "platform/scene/ReflectionImpl.h"
#include "profile/ItemShop.h"

namespace miasto {
void registerFrameworkExtTypes() {
    // The second template argument names the base class, which ties each type to the framework
    // type it extends.
    TypeRegistry::instance().add<CharacterChangeApereance, CharacterAbility>("CharacterChangeApereance");
    TypeRegistry::instance().add<ShopDropsFeedback, LootDropsFeedback>("ShopDropsFeedback");
}
}  // namespace miasto
