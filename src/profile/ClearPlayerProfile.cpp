/*
 * Applies the chosen resets once at start; the wipe comes first because it would otherwise erase
 * the social level and money just written.
 */
#include "profile/ClearPlayerProfile.h"

#include "platform/scene/Scene.h"
#include "platform/store/SettingsStore.h"
#include "profile/ProfileKeys.h"

namespace miasto {

void ClearPlayerProfile::start() {
    SettingsStore* store = services().store;
    if (!store) return;
    if (clear) store->deleteAll();
    if (social) store->setInt(ProfileKeys::SocialLevel, ProfileKeys::kResetSocialLevel);
    if (cash) store->setInt(ProfileKeys::LicznikKasy, ProfileKeys::kResetMoney);
}

}  // namespace miasto
