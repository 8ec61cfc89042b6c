// Spins its object about its own vertical axis; a scene control can change the rate.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class RotateCube : public Component {
public:
    float speed = 10;  // degrees per second

    void update() override;
    void AdjustSpeed(float newSpeed) { speed = newSpeed; }

    static void reflect(Reflector<RotateCube>& r) { r.field(FIELD(speed)).op(OP(AdjustSpeed)); }
};

}  // namespace miasto
