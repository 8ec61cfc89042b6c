// A wheeled car driven straight from the input axes, with no wheel vehicle: "Vertical" drives the
// rear wheels, "Horizontal" steers the front ones, and holding "Jump" is the handbrake on the
// rear. It also spins and steers the four visible wheels.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class Rigidbody;
class WheelCollider;

class CarCharacterMovement : public Component {
public:
    Ref<WheelCollider> WheelFL, WheelFR, WheelRL, WheelRR;
    Ref<GameObject> WheelFLtrans, WheelFRtrans, WheelRLtrans, WheelRRtrans;  // the visible wheels
    Ref<GameObject> centreofmass;  // its local position becomes the body's centre of mass
    float maxTorque = 4000;        // N·m at full throttle
    float maxBrakeTorque = 500;    // the handbrake brakes with 20 times this
    bool braked = false;           // the handbrake is held this frame
    Ref<Rigidbody> rb;

    void start() override;
    void update() override;
    void fixedUpdate() override;

    static void reflect(Reflector<CarCharacterMovement>& r) {
        r.field(FIELD(WheelFL))
            .field(FIELD(WheelFR))
            .field(FIELD(WheelRL))
            .field(FIELD(WheelRR))
            .field(FIELD(WheelFLtrans))
            .field(FIELD(WheelFRtrans))
            .field(FIELD(WheelRLtrans))
            .field(FIELD(WheelRRtrans))
            .field(FIELD(centreofmass))
            .field(FIELD(maxTorque))
            .field(FIELD(maxBrakeTorque))
            .field(FIELD(braked));
    }
};

}  // namespace miasto
