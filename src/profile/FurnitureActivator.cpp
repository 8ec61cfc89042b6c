#include "profile/FurnitureActivator.h"

#include "platform/scene/Scene.h"
#include "profile/ProfileKeys.h"

namespace miasto {

void FurnitureActivator::start() {
    SettingsStore& store = *services().store;
    auto flag = [&](size_t i) { return Profile::get(store, Profile::indexed(ProfileKeys::mebelaktywny, int(i))); };
    // Two passes, as the shop does: other values leave a piece as the scene has it.
    for (size_t i = 0; i < _RealFurniture.size(); ++i)
        if (flag(i) == 0) _RealFurniture[i]->setActive(false);
    for (size_t i = 0; i < _RealFurniture.size(); ++i)
        if (flag(i) == 1) _RealFurniture[i]->setActive(true);
}

}  // namespace miasto
