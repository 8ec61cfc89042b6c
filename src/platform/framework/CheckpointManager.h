// The race-track checkpoint manager of the car package's ghost-car races, as far as the game
// uses it: it is told which checkpoint a collider entered and keeps count.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class CheckpointManager : public Component {
public:
    int entries = 0;                 // checkpoint entries reported
    Ref<GameObject> lastCheckpoint;  // the checkpoint entered last
    Ref<GameObject> lastEntrant;     // what entered it

    void CheckpointEntered(Component& checkpoint, Collider& entrant);

    static void reflect(Reflector<CheckpointManager>& r) {
        r.field(FIELD(entries)).field(FIELD(lastCheckpoint)).field(FIELD(lastEntrant));
    }
};

}  // namespace miasto
