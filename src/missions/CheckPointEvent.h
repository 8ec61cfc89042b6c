// A checkpoint of a ghost-car race track: reports every entry into its volume to the track's
// checkpoint manager. It has nothing to do with the racing missions.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class CheckpointManager;

class CheckPointEvent : public Component {
public:
    Ref<CheckpointManager> cpManager;

    void onTriggerEnter(Collider& other) override;
    static void reflect(Reflector<CheckPointEvent>& r) { r.field(FIELD(cpManager)); }
};

}  // namespace miasto
