/*
 * Overwrites the stored house number whenever a collider tagged "Player" enters, whatever number
 * was there before.
 */
#include "profile/DoorHousSpawn.h"

#include "platform/scene/Collider.h"
#include "platform/scene/Scene.h"
#include "profile/ProfileKeys.h"

namespace miasto {

void DoorHousSpawn::onTriggerEnter(Collider& other) {
    if (other.gameObject().compareTag("Player")) Profile::set(*services().store, ProfileKeys::NumerDomu, NumerDomu);
}

}  // namespace miasto
