/*
 * Counts a hidden button's cool-down in frame time; the refilled count then stays untouched while
 * the button is active.
 */
#include "frontend/NextAdTimer2.h"

#include "platform/core/Math.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace miasto {

void NextAdTimer2::update() {
    if (ButtonRewarding2->activeSelf()) return;
    NextAdTimeInt2 -= time().deltaTime;
    NextAdTime->text = formatWhole(NextAdTimeInt2);
    if (NextAdTimeInt2 <= 0) {
        ButtonRewarding2->setActive(true);
        NextAdTimeInt2 = NextAdTimeIntSet;
    }
}

}  // namespace miasto
