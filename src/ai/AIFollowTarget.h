// Keeps an object at an offset from the player (or from a chosen object), closing a fraction of
// the gap every physics step: companions, and the player's AI activation volume.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class AIFollowTarget : public Component {
public:
    Ref<GameObject> player;        // followed: set in the scene with niegraczCzyliAi, else the "Player"
    Ref<GameObject> Drone;         // not used
    float followSharpness = 0.1f;  // fraction of the gap closed per physics step
    Vec3 _followOffset;            // world axes
    float posx = 0, posy = 0, posz = 0;
    bool niegraczCzyliAi = false;
    bool ActivateRotationForActivator = false;

    void fixedUpdate() override;

    static void reflect(Reflector<AIFollowTarget>& r) {
        r.field(FIELD(player))
            .field(FIELD(Drone))
            .field(FIELD(followSharpness))
            .field(FIELD(_followOffset))
            .field(FIELD(posx))
            .field(FIELD(posy))
            .field(FIELD(posz))
            .field(FIELD(niegraczCzyliAi))
            .field(FIELD(ActivateRotationForActivator));
    }

private:
    Ref<GameObject> leader;
    bool m_warned = false;
};

}  // namespace miasto
