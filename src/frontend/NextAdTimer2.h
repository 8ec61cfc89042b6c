// Brings a reward button back after a cool-down: while the button is hidden it counts down and
// shows the seconds left; at zero it shows the button and starts the count again.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/UiElements.h"

namespace miasto {

class NextAdTimer2 : public Component {
public:
    Ref<GameObject> ButtonRewarding2;  // the button brought back
    float NextAdTimeIntSet = 0;        // cool-down, seconds
    float NextAdTimeInt2 = 0;          // seconds left of the running cool-down
    Ref<Text> NextAdTime;              // shows the seconds left

    void start() override { NextAdTimeInt2 = NextAdTimeIntSet; }
    void update() override;

    static void reflect(Reflector<NextAdTimer2>& r) {
        r.field(FIELD(ButtonRewarding2))
            .field(FIELD(NextAdTimeIntSet))
            .field(FIELD(NextAdTimeInt2))
            .field(FIELD(NextAdTime));
    }
};

}  // namespace miasto
