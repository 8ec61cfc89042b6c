/*
 * Copies the stored level into Poziomint, prints it through Poziom, which must be set, and then
 * compares it with the achievement levels; each call at such a level asks for the unlock again.
 */
#include "frontend/SocialPassLevel.h"

#include "frontend/GamesServiceScript.h"
#include "platform/scene/Services.h"
#include "profile/ProfileKeys.h"

namespace miasto {

void SocialPassLevel::UpdateText() {
    Poziomint = Profile::get(*services().store, ProfileKeys::SocialLevel);
    Poziom->text = std::to_string(Poziomint);
    if (Poziomint == 1) GamesServiceScript::UnlockAchievement("achievement_first_sp_points");
    if (Poziomint == 20) GamesServiceScript::UnlockAchievement("achievement_basic_level_agent");
    if (Poziomint == 100) GamesServiceScript::UnlockAchievement("achievement_medium_level_agent");
}

}  // namespace miasto
