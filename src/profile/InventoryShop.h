// The gun counter: its shop opens on the guns, with the gun and furniture tabs.
#pragma once

#include "profile/ShopEntrance.h"

namespace miasto {

class InventoryShop : public ShopEntrance {
public:
    static void reflect(Reflector<InventoryShop>& r) { reflectEntrance(r); }

protected:
    int request() const override { return 1; }
    void openInventory() override;
};

}  // namespace miasto
