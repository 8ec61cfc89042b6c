// The car dealer: its shop opens on the cars, with the car and drone tabs.
#pragma once

#include "profile/ShopEntrance.h"

namespace miasto {

class CarShop : public ShopEntrance {
public:
    static void reflect(Reflector<CarShop>& r) { reflectEntrance(r); }

protected:
    int request() const override { return 2; }
    void openInventory() override;
};

}  // namespace miasto
