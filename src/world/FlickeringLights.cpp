/*
 * Each frame draws anew, regardless of the last, so the pace of the flicker follows the frame
 * rate.
 */
#include "world/FlickeringLights.h"

#include "platform/core/Random.h"
#include "platform/render/components/Light.h"
#include "platform/scene/Services.h"

namespace miasto {

void FlickeringLights::start() { flashingLight->setEnabled(false); }

void FlickeringLights::update() {
    randomNumber = services().random->value();
    flashingLight->setEnabled(randomNumber <= speed);
}

}  // namespace miasto
