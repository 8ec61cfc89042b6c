// What the two shop counters share. While the player stands in the counter's volume, its drop
// point is the shop's ("ShopDrop"); on interact it shows the shop panel, leaves its request for
// the item shop in the profile ("rodzajsklepu") and opens the inventory screen. The shop then
// opens on the guns (request 1) or the cars (request 2).
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class InputManager;
class InventoryInputManager;
class Seq;

class ShopEntrance : public Component {
public:
    Ref<GameObject> CurrentDropPoint;  // tagged "ShopDrop" while it is the shop's, "World" otherwise
    Ref<GameObject> ItemShop;          // the shop panel, found by tag at start
    Ref<GameObject> _InventoryCanvas;
    Ref<InventoryInputManager> _InventoryInputManager;
    Ref<GameObject> kamera;
    Ref<InputManager> _inputManager2;
    int blokada = 0;       // 1 for a second after the shop was opened
    int rodzajsklepu = 0;  // the request last written

    void start() override;
    void update() override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

protected:
    template <class T> static void reflectEntrance(Reflector<T>& r) {
        r.field(FIELD(CurrentDropPoint))
            .field(FIELD(ItemShop))
            .field(FIELD(_InventoryCanvas))
            .field(FIELD(_InventoryInputManager))
            .field(FIELD(kamera))
            .field(FIELD(_inputManager2))
            .field(FIELD(blokada))
            .field(FIELD(rodzajsklepu));
    }
    virtual int request() const = 0;
    virtual void openInventory() = 0;

private:
    Seq Sklep();
    // The shop this counter opened is still on screen: its panel or its 3D view.
    bool shopOpenFromHere() const;
    bool m_opened = false;
};

}  // namespace miasto
