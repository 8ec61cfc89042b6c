#include "vehicles/CarCharacterMovement.h"

#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/scene/Scene.h"

namespace miasto {

namespace {

float axis(const Services& s, const char* name) { return s.input ? s.input->getAxis(name) : 0.0f; }

// Turns the visible wheel as far as its wheel has turned this frame.
void spin(GameObject& model, const WheelCollider& wheel, float dt) {
    model.transform().rotate(Vec3{wheel.rpm / 60 * 360 * dt, 0, 0}, Space::Self);
}

// Steers by rewriting yaw from the local Euler angles. Once the spin has carried the wheel past
// a quarter turn its Euler angles read back as (180 - x, y + 180, z + 180), and taking z off the
// steer angle keeps the heading the same either way.
void steer(GameObject& model, const WheelCollider& wheel) {
    const Vec3 e = model.transform().localEulerAngles();
    model.transform().setLocalEulerAngles({e.x, wheel.steerAngle - e.z, e.z});
}

}  // namespace

void CarCharacterMovement::start() {
    rb = getComponent<Rigidbody>();
    rb->setCenterOfMass(centreofmass->transform().localPosition());
}

void CarCharacterMovement::update() {
    const Input* in = services().input;
    braked = in && in->getButton("Jump");
    if (braked) {
        WheelRL->brakeTorque = WheelRR->brakeTorque = maxBrakeTorque * 20;
        WheelRL->motorTorque = WheelRR->motorTorque = 0;
    }
    const float dt = time().deltaTime;
    spin(*WheelFLtrans, *WheelFL, dt);
    spin(*WheelFRtrans, *WheelFR, dt);
    spin(*WheelRLtrans, *WheelRL, dt);
    spin(*WheelRRtrans, *WheelRR, dt);
    steer(*WheelFLtrans, *WheelFL);
    steer(*WheelFRtrans, *WheelFR);
}

void CarCharacterMovement::fixedUpdate() {
    if (!braked) WheelFL->brakeTorque = WheelFR->brakeTorque = WheelRL->brakeTorque = WheelRR->brakeTorque = 0;
    WheelRL->motorTorque = WheelRR->motorTorque = maxTorque * axis(services(), "Vertical");
    WheelFL->steerAngle = WheelFR->steerAngle = axis(services(), "Horizontal") * 30;
}

}  // namespace miasto
