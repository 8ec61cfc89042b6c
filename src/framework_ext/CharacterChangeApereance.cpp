#include "framework_ext/CharacterChangeApereance.h"

#include "platform/scene/Scene.h"
#include "platform/store/SettingsStore.h"
#include "profile/ProfileKeys.h"

namespace miasto {

void CharacterChangeApereance::start() {
    CharacterAbility::start();
    ZmienPostac();
}

void CharacterChangeApereance::ZmienPostac() {
    for (auto& c : _Characterss)
        if (GameObject* o = c.get()) o->setActive(false);
    int stored = services().store ? services().store->getInt(ProfileKeys::NumerPostaci) : 0;
    // An index beyond the list (shortened since it was stored) shows the first model, not none.
    postacinumer = Profile::safeIndex(stored, _Characterss.size());
    if (postacinumer < static_cast<int>(_Characterss.size()))
        if (GameObject* o = _Characterss[postacinumer].get()) o->setActive(true);
}

}  // namespace miasto
