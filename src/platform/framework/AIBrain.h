// The brain of an AI character. Whether a character is AI-driven is read from its brain being
// present and enabled; BrainActive pauses its thinking, Target is what it pursues.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class AIBrain : public Component {
public:
    bool BrainActive = true;
    Ref<GameObject> Target;
    float TimeInThisState = 0;  // seconds, counted while the brain thinks

    void update() override;
    void ResetBrain();

    static void reflect(Reflector<AIBrain>& r) {
        r.field(FIELD(BrainActive)).field(FIELD(Target)).field(FIELD(TimeInThisState)).op(OP(ResetBrain));
    }
};

}  // namespace miasto
