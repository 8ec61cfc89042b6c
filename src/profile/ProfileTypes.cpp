#include "profile/ProfileTypes.h"

#include "platform/framework/InputManager.h"
#include "platform/framework/FeedbackPlayer.h"
#include "platform/scene/ReflectionImpl.h"
#include "profile/ClearPlayerProfile.h"
#include "profile/ItemShop.h"

namespace miasto {
void registerProfileTypes() {
    TypeRegistry::instance().add<ClearPlayerProfile>("ClearPlayerProfile");
    TypeRegistry::instance().add<ItemShop>("ItemShop");
}
}  // namespace miasto
