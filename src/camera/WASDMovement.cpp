#include "camera/WASDMovement.h"

#include "platform/input/Input.h"
#include "platform/scene/Scene.h"

namespace miasto {

void WASDMovement::update() {
    Input* in = services().input;
    if (!in) return;
    Vec3 p = transform().position();
    const float step = speed * time().deltaTime;
    if (in->getKey("w")) p.z += step;
    if (in->getKey("s")) p.z -= step;
    if (in->getKey("d")) p.x += step;
    if (in->getKey("a")) p.x -= step;
    transform().setPosition(p);
}

}  // namespace miasto
