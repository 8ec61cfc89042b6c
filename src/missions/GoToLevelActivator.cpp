/*
 * Compares the stored social level with SPRequired and activates one of two objects; an equal
 * level counts as open.
 */
#include "missions/GoToLevelActivator.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Services.h"
#include "profile/ProfileKeys.h"

namespace miasto {

void GoToLevelActivator::onEnable() {
    CurrentSp = Profile::get(*services().store, ProfileKeys::SocialLevel);
    const bool open = CurrentSp >= SPRequired;
    Closed->setActive(!open);
    Open->setActive(open);
}

}  // namespace miasto
