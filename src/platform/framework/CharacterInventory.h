// The inventories a character uses, by name: its main inventory among them.
#pragma once

#include <string>

#include "platform/framework/CharacterAbility.h"

namespace miasto {

class Inventory;

class CharacterInventory : public CharacterAbility {
public:
    std::string MainInventoryName = "MainInventory";
    std::string PlayerID = "Player1";

    Inventory* MainInventory() const;

    static void reflect(Reflector<CharacterInventory>& r) { r.field(FIELD(MainInventoryName)).field(FIELD(PlayerID)); }
};

}  // namespace miasto
