/*
 * Hides a mission's object when the player touches it, in order. The shared state is the active
 * flags of the three items, so no object needs to know the mission itself.
 */
#include "missions/CharacterGatheringMissionObject.h"

#include "platform/scene/Collider.h"
#include "platform/scene/GameObject.h"

namespace miasto {

void CharacterGatheringMissionObject::start() {
    if (itemnumber == 1) item1->setActive(false);
    if (itemnumber == 2) item2->setActive(false);
    if (itemnumber == 3) item3->setActive(false);
}

void CharacterGatheringMissionObject::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (itemnumber == 1) item1->setActive(false);
    // Item 2 ignores the touch while item 1 is still showing; item 3 waits for both.
    if (itemnumber == 2 && !item1->activeSelf()) item2->setActive(false);
    if (itemnumber == 3 && !item1->activeSelf() && !item2->activeSelf()) item3->setActive(false);
}

}  // namespace miasto
