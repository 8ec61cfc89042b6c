// Moves its object over the ground plane with the W, A, S and D keys (a free camera, a test mover).
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class WASDMovement : public Component {
public:
    float speed = 20;  // units per second

    void update() override;

    static void reflect(Reflector<WASDMovement>& r) { r.field(FIELD(speed)); }
};

}  // namespace miasto
