// Effect: hands out what was bought or chosen. With a loot table it is a loot drop; without one it
// throws out a copy of the item shop's current object; and with the player set it also throws out
// the player's chosen drone.
#pragma once

#include "platform/framework/LootDropsFeedback.h"

namespace miasto {

class CharacterReleaseDrone;
class ItemShop;

class ShopDropsFeedback : public LootDropsFeedback {
public:
    Ref<GameObject> shopCanvas;
    Ref<ItemShop> _ItemShop;
    Ref<GameObject> PlayerGracz;
    Ref<CharacterReleaseDrone> _CharacterReleaseDrone;

    void Initialize() override;
    void Play(Vec3 position, float intensity) override;

    static void reflect(Reflector<ShopDropsFeedback>& r);
};

}  // namespace miasto
