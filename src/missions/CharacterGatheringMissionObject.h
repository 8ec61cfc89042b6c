// One of a mission's three objects (or gates): it disappears when the car the player drives
// (tagged "Player") touches it, strictly in the order 1, 2, 3. It hides itself when it starts, so
// it must start active; the mission's briefing shows it.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class CharacterGatheringMissionObject : public Component {
public:
    Ref<GameObject> item1, item2, item3;  // the mission's three objects, in order
    int itemnumber = 0;                   // which one this is, 1 to 3; anything else is inert

    void start() override;
    void onTriggerEnter(Collider& other) override;

    static void reflect(Reflector<CharacterGatheringMissionObject>& r) {
        r.field(FIELD(item1)).field(FIELD(item2)).field(FIELD(item3)).field(FIELD(itemnumber));
    }
};

}  // namespace miasto
