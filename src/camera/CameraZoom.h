// Keeps the camera on the diagonal of its parent, up and back at equal rates, at a distance set by
// a zoom control bound to AdjustPosition.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class CameraZoom : public Component {
public:
    float position = 1;  // zoom distance along the diagonal

    void update() override { transform().setLocalPosition({-position, position, position}); }
    void AdjustPosition(float newPosition) { position = newPosition; }

    static void reflect(Reflector<CameraZoom>& r) { r.field(FIELD(position)).op(OP(AdjustPosition)); }
};

}  // namespace miasto
