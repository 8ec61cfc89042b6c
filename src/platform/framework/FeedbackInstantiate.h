// Effect: creates a copy of an object or template where the feedback plays (a spawned drone,
// police dropped at a drop place, a burst of sparks).
#pragma once

#include "platform/framework/Feedback.h"

namespace miasto {

class FeedbackInstantiate : public Feedback {
public:
    Ref<GameObject> GameObjectToInstantiate;  // a template or a live object
    Vec3 PositionOffset;                      // added to the play position, world axes
    bool ParentToOwner = false;               // the copy becomes a child of the player's owner
    Ref<GameObject> LastInstance;             // the copy made last

    void Play(Vec3 position, float intensity) override;

    static void reflect(Reflector<FeedbackInstantiate>& r) {
        r.field(FIELD(GameObjectToInstantiate))
            .field(FIELD(PositionOffset))
            .field(FIELD(ParentToOwner))
            .field(FIELD(LastInstance));
    }
};

}  // namespace miasto
