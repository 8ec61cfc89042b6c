/*
 * Applies the three rates as one rotation, scaled by frame time to hold at any frame rate.
 */
#include "world/RotateObjects.h"

#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

namespace miasto {

void RotateObjects::update() {
    float dt = time().deltaTime;
    transform().rotate(Vec3{speedX, speedY, speedZ} * dt, Space::Self);
}

}  // namespace miasto
