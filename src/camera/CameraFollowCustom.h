// The follow camera: at every physics step it finds whatever carries the tag "Player" (the figure
// on foot or the car being driven), eases towards a point at an offset in that object's own axes,
// and looks at it. Wheeled cars get an offset of their own.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/Transform.h"

namespace miasto {

class CameraFollowCustom : public Component {
public:
    Ref<GameObject> target;            // the followed object, found again each step
    Ref<GameObject> targetRotater;     // whose rotation the camera copies when lookAt is off
    Vec3 offsetPosition;               // the offset in use this step
    Vec3 offsetPosition1{0, 12, -10};  // for anything that is not a wheeled car
    Vec3 offsetPosition2{0, 14, -13};  // for a wheeled car
    Space offsetPositionSpace = Space::Self;
    bool lookAt = true;
    float rotationSpeed = 6;  // rotation easing rate when lookAt is off, 1/s
    float speed = 3;          // follow rate in World mode, 1/s
    Ref<GameObject> player;   // the object tagged "Player" found this step

    void fixedUpdate() override { Refresh(); }
    void Refresh();

    static void reflect(Reflector<CameraFollowCustom>& r) {
        r.field(FIELD(target))
            .field(FIELD(targetRotater))
            .field(FIELD(offsetPosition))
            .field(FIELD(offsetPosition1))
            .field(FIELD(offsetPosition2))
            .field(FIELD(offsetPositionSpace))
            .field(FIELD(lookAt))
            .field(FIELD(rotationSpeed))
            .field(FIELD(speed))
            .field(FIELD(player))
            .op(OP(Refresh));
    }
};

}  // namespace miasto
