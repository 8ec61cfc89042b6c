// A health pickup lying in the city: the player touching it gains HealthBonus (when below the
// starting health; the gain is not capped), and the pickup vanishes.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class FeedbackPlayer;
class Health;

class AutoHealthPicker : public Component {
public:
    Ref<FeedbackPlayer> PickedFeedbacks;  // optional
    int HealthBonus = 0;
    Ref<GameObject> player;  // "PlayerA", looked up on contact
    Ref<Health> _Health;

    void start() override;
    void onTriggerEnter(Collider& other) override;
    virtual void Effects();

    static void reflect(Reflector<AutoHealthPicker>& r) {
        r.field(FIELD(PickedFeedbacks)).field(FIELD(HealthBonus)).field(FIELD(player)).field(FIELD(_Health));
    }
};

}  // namespace miasto
