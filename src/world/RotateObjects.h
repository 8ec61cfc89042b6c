// Spins its object about its own three axes at fixed rates.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class RotateObjects : public Component {
public:
    float speedX = 0, speedY = 0, speedZ = 0;  // degrees per second about the own axes

    void update() override;

    static void reflect(Reflector<RotateObjects>& r) {
        r.field(FIELD(speedX)).field(FIELD(speedY)).field(FIELD(speedZ));
    }
};

}  // namespace miasto
