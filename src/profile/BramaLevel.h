// The city gate's condition: its door unlocks when the player's social level, as read when the
// scene starts, is above 34.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class DoorSliding;

class BramaLevel : public Component {
public:
    static constexpr int kLevelNeeded = 35;
    Ref<DoorSliding> _DoorSliding;  // the gate's door
    int Poziomints = 0;             // "SocialLevel" read at start

    void start() override;
    void Enters();

    static void reflect(Reflector<BramaLevel>& r) {
        r.field(FIELD(_DoorSliding)).field(FIELD(Poziomints)).op(OP(Enters));
    }
};

}  // namespace miasto
