// A level entrance shown closed or open by the player's social level, read when it is enabled.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class GoToLevelActivator : public Component {
public:
    Ref<GameObject> Closed;  // the locked entrance
    Ref<GameObject> Open;    // the open one
    int SPRequired = 0;      // social level needed
    int CurrentSp = 0;       // the level read when enabled

    void onEnable() override;
    static void reflect(Reflector<GoToLevelActivator>& r) {
        r.field(FIELD(Closed)).field(FIELD(Open)).field(FIELD(SPRequired)).field(FIELD(CurrentSp));
    }
};

}  // namespace miasto
