/*
 * Scales the turn by frame time, so the rate holds at any frame rate.
 */
#include "world/RotateCube.h"

#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

namespace miasto {

void RotateCube::update() { transform().rotate(Vec3::up(), speed * time().deltaTime, Space::Self); }

}  // namespace miasto
