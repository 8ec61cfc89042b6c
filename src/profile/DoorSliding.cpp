#include "profile/DoorSliding.h"

#include "platform/anim/Animator.h"
#include "platform/framework/InputManager.h"
#include "platform/scene/Collider.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Seq.h"
#include "platform/ui/UiElements.h"
#include "profile/BramaLevel.h"
#include "profile/KupDom.h"
#include "profile/ProfileKeys.h"

namespace miasto {

void DoorSliding::start() {
    startCoroutine(Starter());
    kamera = scene().findWithTag("UiCamera");
    _inputManager2 = kamera ? kamera->getComponent<InputManager>() : nullptr;
    if (!Otwieranie) drzwiWielkie->SetBool("Zamykanie", true);
}

Seq DoorSliding::Starter() {
    // The buyer and the gate unlock their door at their own start, within this second.
    co_await WaitSeconds{1};
    if (!dokupiena)
        if (GameObject* icon = MissionIcon.get()) icon->setActive(false);
}

void DoorSliding::onTriggerEnter(Collider& other) {
    const bool player = other.gameObject().compareTag("Player");
    if (!blokadadzialania && player && !dokupiena) {
        drzwiWielkie->SetBool("Otwieranie", true);
        drzwiWielkie->SetBool("Zamykanie", false);
        Profile::set(*services().store, ProfileKeys::NumerDomu, NumerDomu);
    }
    if (!dokupiena) return;
    if (GameObject* info = MissionInfo.get()) {
        info->setActive(true);
        MissionTitle->text = MyTextTitle;
        MissionText->text = MyTextArea;
    }
    if (!_inputManager2->InteractRequested()) return;
    tryUnlock();
}

void DoorSliding::onTriggerStay(Collider& other) {
    // On a keyboard nothing stays held the way the on-screen button does, so a press while the
    // player stands at the locked door counts as well as one at the moment of walking in.
    if (!dokupiena || !other.gameObject().compareTag("Player") || !_inputManager2) return;
    if (_inputManager2->InteractRequested()) tryUnlock();
}

void DoorSliding::tryUnlock() {
    if (KupDom* k = _KupDom.get()) k->BuyHouse();
    if (BramaLevel* b = _BramaLevel.get()) b->Enters();
    if (GameObject* icon = MissionIcon.get()) icon->setActive(false);
    if (GameObject* info = MissionInfo.get()) info->setActive(false);
}

void DoorSliding::onTriggerExit(Collider& other) {
    if (blokadadzialania) return;
    if (other.gameObject().compareTag("Player")) {
        drzwiWielkie->SetBool("Zamykanie", true);
        drzwiWielkie->SetBool("Otwieranie", false);
    }
    if (GameObject* info = MissionInfo.get()) info->setActive(false);
}

}  // namespace miasto
