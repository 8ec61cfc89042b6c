#include "profile/BramaLevel.h"

#include "platform/scene/Scene.h"
#include "profile/DoorSliding.h"
#include "profile/ProfileKeys.h"

namespace miasto {

void BramaLevel::start() {
    Poziomints = Profile::get(*services().store, ProfileKeys::SocialLevel);
    Enters();
}

void BramaLevel::Enters() {
    // The level read at start: reaching it during the scene opens the gate on the next load.
    if (Poziomints >= kLevelNeeded) _DoorSliding->dokupiena = false;
}

}  // namespace miasto
