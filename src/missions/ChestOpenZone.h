// The zone in front of a chest: the player on foot standing in it who makes the interact request
// opens the chest, once; the prompt is shown while the player stands there and the chest is shut.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class ChestLoot;

class ChestOpenZone : public Component {
public:
    Ref<ChestLoot> chest;
    Ref<GameObject> prompt;  // "E: open", shown while the player can open the chest
    bool opened = false;

    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    static void reflect(Reflector<ChestOpenZone>& r) {
        r.field(FIELD(chest)).field(FIELD(prompt)).field(FIELD(opened));
    }
};

}  // namespace miasto
