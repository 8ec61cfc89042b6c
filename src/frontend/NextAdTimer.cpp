/*
 * Counts down by frame time while the reward button is hidden; at zero it shows the button and
 * refills the count for the next time.
 */
#include "frontend/NextAdTimer.h"

#include "platform/core/Math.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace miasto {

void NextAdTimer::update() {
    if (ButtonRewarding->activeSelf()) return;
    NextAdTimeInt -= time().deltaTime;
    NextAdTime->text = formatWhole(NextAdTimeInt);
    if (NextAdTimeInt <= 0) {
        ButtonRewarding->setActive(true);
        NextAdTimeInt = NextAdTimeIntSet;
    }
}

}  // namespace miasto
