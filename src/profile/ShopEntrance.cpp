#include "profile/ShopEntrance.h"

#include "platform/framework/InputManager.h"
#include "platform/framework/InventoryInputManager.h"
#include "platform/scene/Collider.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Seq.h"
#include "profile/ProfileKeys.h"

namespace miasto {

void ShopEntrance::start() {
    ItemShop = scene().findWithTag("ItemShop");
    _InventoryCanvas = scene().findWithTag("InventoryCanvas");
    _InventoryInputManager = _InventoryCanvas ? _InventoryCanvas->getComponent<InventoryInputManager>() : nullptr;
    kamera = scene().findWithTag("UiCamera");
    _inputManager2 = kamera ? kamera->getComponent<InputManager>() : nullptr;
}

bool ShopEntrance::shopOpenFromHere() const {
    if (!m_opened) return false;
    if (GameObject* panel = ItemShop.get(); panel && panel->activeSelf()) return true;
    const InventoryInputManager* inv = _InventoryInputManager.get();
    const GameObject* view = inv ? inv->ItemShopObj.get() : nullptr;
    return view && view->activeSelf();
}

void ShopEntrance::update() {
    // Once the shop this counter opened is closed, the drop point is the counter's again only
    // while the player stands in it (the next physics step tags it back).
    if (m_opened && !shopOpenFromHere()) {
        m_opened = false;
        CurrentDropPoint->setTag("World");
    }
}

void ShopEntrance::onTriggerStay(Collider& other) {
    if (other.gameObject().name() != "PlayerA") return;
    CurrentDropPoint->setTag("ShopDrop");
    if (!_inputManager2->InteractRequested()) return;
    if (blokada <= 0) {
        blokada += 1;
        startCoroutine(Sklep());
    }
}

void ShopEntrance::onTriggerExit(Collider&) {
    // What is bought while this counter's shop is open is still handed out here, however the
    // player moved meanwhile.
    if (shopOpenFromHere()) return;
    CurrentDropPoint->setTag("World");
}

Seq ShopEntrance::Sklep() {
    if (GameObject* panel = ItemShop.get()) panel->setActive(true);
    rodzajsklepu = request();
    Profile::set(*services().store, ProfileKeys::rodzajsklepu, rodzajsklepu);
    m_opened = true;
    openInventory();
    co_await WaitSeconds{1};
    blokada = 0;
}

}  // namespace miasto
