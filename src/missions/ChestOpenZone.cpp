/*
 * Polls for the interact request while the object named "PlayerA" stays in the trigger, then opens
 * the chest. Each stay call shows the prompt again until the opened flag is set.
 */
#include "missions/ChestOpenZone.h"

#include "missions/ChestLoot.h"
#include "platform/framework/InputManager.h"
#include "platform/scene/Collider.h"
#include "platform/scene/Scene.h"

namespace miasto {

void ChestOpenZone::onTriggerStay(Collider& other) {
    if (opened || other.gameObject().name() != "PlayerA") return;
    if (GameObject* p = prompt.get()) p->setActive(true);
    GameObject* ui = scene().findWithTag("UiCamera");
    InputManager* input = ui ? ui->getComponent<InputManager>() : nullptr;
    if (!input || !input->InteractRequested()) return;
    // Set before OpenChest(), so later stay calls return at the top and neither show the prompt
    // nor open the chest again.
    opened = true;
    if (GameObject* p = prompt.get()) p->setActive(false);
    chest->OpenChest();
}

void ChestOpenZone::onTriggerExit(Collider& other) {
    if (other.gameObject().name() != "PlayerA") return;
    if (GameObject* p = prompt.get()) p->setActive(false);
}

}  // namespace miasto
