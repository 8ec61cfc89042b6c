#include "profile/KupDom.h"

#include <string>

#include "platform/scene/Scene.h"
#include "platform/ui/UiElements.h"
#include "profile/DoorSliding.h"
#include "profile/ProfileKeys.h"

namespace miasto {

void KupDom::start() {
    kupiony = Profile::get(*services().store, Profile::indexed(ProfileKeys::kupiony, numerdomu));
    if (kupiony == 1) _DoorSliding->dokupiena = false;
}

void KupDom::BuyHouse() {
    SettingsStore& store = *services().store;
    const int64_t money = Profile::get(store, ProfileKeys::LicznikKasy);
    if (money < cenadomu) return;
    // The money and the bought flag are written together, before anything on screen, so a
    // missing label can never take the money without giving the house.
    LicznikKasyints = Profile::add(store, ProfileKeys::LicznikKasy, -static_cast<int64_t>(cenadomu));
    Profile::set(store, Profile::indexed(ProfileKeys::kupiony, numerdomu), 1);
    kupiony = 1;
    if (DoorSliding* d = _DoorSliding.get()) d->dokupiena = false;
    if (Text* t = LicznikKasy.get()) t->text = std::to_string(LicznikKasyints);
}

}  // namespace miasto
