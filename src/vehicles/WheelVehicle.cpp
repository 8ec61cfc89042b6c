/*
 * Turns stick, key and button input into wheel torques and body forces, and defines how the car's
 * fields and curves are read and written as data. The start handler gathers the body, wheels and
 * spawn pose that everything else relies on. Each physics step then settles the roll, measures
 * forward speed, reads input, sets steering, brakes and motor, and last adds jump, boost, drift
 * and downforce. The frame update handles exhaust and refills the boost reserve that the physics
 * step spends.
 */
#include "vehicles/WheelVehicle.h"

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/framework/InputManager.h"
#include "platform/input/BindingsFile.h"
#include "platform/input/Input.h"
#include "platform/input/InputBindings.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/components/ParticleSystem.h"
#include "platform/scene/ReflectionImpl.h"
#include "platform/scene/Scene.h"

namespace miasto {

// Reading accepts keys of two or four numbers, and a two-number key keeps CurveKey's own tangents.
// Writing puts out four, so a key given as [0, 200] comes back with its tangents spelled out. The
// target curve is replaced only after the whole list has been read.
template <> struct FieldTraits<KeyedCurve> {
    static std::string name() { return "Curve"; }
    static void load(KeyedCurve& f, const json& v, RefResolver&) {
        if (!v.is_array()) detail::wrongKind("a list of keys [time, value] or [time, value, inTangent, outTangent]", v);
        std::vector<CurveKey> keys;
        for (const json& k : v) {
            if (!k.is_array() || (k.size() != 2 && k.size() != 4))
                detail::wrongKind("a key [time, value] or [time, value, inTangent, outTangent]", k);
            CurveKey key{detail::number(k[0]), detail::number(k[1])};
            if (k.size() == 4) {
                key.inTangent = detail::number(k[2]);
                key.outTangent = detail::number(k[3]);
            }
            keys.push_back(key);
        }
        f = KeyedCurve(std::move(keys));
    }
    static void dump(const KeyedCurve& f, json& out, const RefNamer&) {
        out = json::array();
        for (const CurveKey& k : f.keys)
            out.push_back({detail::cleanFloat(k.time), detail::cleanFloat(k.value), detail::cleanFloat(k.inTangent),
                           detail::cleanFloat(k.outTangent)});
    }
    static void copy(KeyedCurve& d, const KeyedCurve& s, const RefRemap&) { d = s; }
};

void WheelVehicle::reflect(Reflector<WheelVehicle>& r) {
    r.field(FIELD(isPlayer))
        .field(FIELD(jumpInput))
        .field(FIELD(driftInput))
        .field(FIELD(boostInput))
        .field(FIELD(turnInputCurve))
        .field(FIELD(driveWheel))
        .field(FIELD(turnWheel))
        .field(FIELD(motorTorque))
        .field(FIELD(diffGearing))
        .field(FIELD(brakeForce))
        .field(FIELD(steerAngle))
        .field(FIELD(steerSpeed))
        .field(FIELD(jumpVel))
        .field(FIELD(driftIntensity))
        .field(FIELD(centerOfMass))
        .field(FIELD(downforce))
        .field(FIELD(allowDrift))
        .field(FIELD(gasParticles))
        .field(FIELD(allowBoost))
        .field(FIELD(maxBoost))
        .field(FIELD(boostRegen))
        .field(FIELD(boostForce))
        .field(FIELD(boostParticles))
        .field(FIELD(boostClip))
        .field(FIELD(boostSource))
        .field(FIELD(min))
        .field(FIELD(max))
        .field(FIELD(throttle))
        .field(FIELD(steering))
        .field(FIELD(handbrake))
        .field(FIELD(drift))
        .field(FIELD(boosting))
        .field(FIELD(jumping))
        .field(FIELD(speed))
        .field(FIELD(boost))
        .field(FIELD(isGrounded))
        .field(FIELD(angle))
        .field(FIELD(ClampAngle))
        .op(OP(toogleHandbrake))
        .op(OP(ResetPos));
}

void WheelVehicle::start() {
    kamera = scene().findWithTag("UiCamera");
    _inputManager2 = kamera ? kamera->getComponent<InputManager>() : nullptr;
    if (AudioSource* s = boostSource.get(); s && !boostClip.empty()) s->clip = boostClip;
    boost = maxBoost;
    _rb = getComponent<Rigidbody>();
    spawnPosition = transform().position();
    spawnRotation = transform().rotation();
    if (Rigidbody* rb = _rb.get(); rb && centerOfMass) rb->setCenterOfMass(centerOfMass->transform().localPosition());
    // Cleared first so that a second run of start would not list the same wheels twice.
    wheels.clear();
    for (WheelCollider* w : gameObject().getComponentsInChildren<WheelCollider>(true)) {
        wheels.emplace_back(w);
        w->motorTorque = 0.0001f;
    }
}

void WheelVehicle::update() {
    for (const Ref<ParticleSystem>& ref : gasParticles) {
        ParticleSystem& p = *ref;
        p.Play();
        // Each frame covers a tenth of the way to the target: at full throttle 150 is cut to 100,
        // so a rate of 30 goes to 37 first. Idling or reversing aims at 30, while the handbrake
        // cuts the rate to 0 at once.
        p.emissionRate = handbrake ? 0 : mathf::lerp(p.emissionRate, mathf::clamp(150 * throttle, 30.0f, 100.0f), 0.1f);
    }
    // The refill also runs during a boost, which spends 1 per second, so at the default 0.2 the
    // reserve then falls by 0.8 per second.
    if (isPlayer && allowBoost) boost = std::min(boost + time().deltaTime * boostRegen, maxBoost);
}

// The answer is kept per frame number, so the calls within a physics step, and further steps in
// the same frame, agree. A missing or inactive wheel counts as off the ground; an empty wheel list
// counts as grounded.
bool WheelVehicle::IsGrounded() {
    const int frame = int(time().frameCount);
    if (lastGroundCheck == frame) return isGrounded;
    lastGroundCheck = frame;
    isGrounded = true;
    for (const Ref<WheelCollider>& ref : wheels) {
        const WheelCollider* w = ref.get();
        if (!w || !w->gameObject().activeSelf() || !w->isGrounded) {
            isGrounded = false;
            break;
        }
    }
    return isGrounded;
}

// Needs the body and pose recorded by start. Both velocities are cleared because moving the
// transform alone would let the car carry its old motion on from the spawn point.
void WheelVehicle::ResetPos() {
    transform().setPositionAndRotation(spawnPosition, spawnRotation);
    Rigidbody& rb = *_rb;
    rb.setVelocity({});
    rb.setAngularVelocity({});
}

// A named input as an axis; a button of that name counts as a full push, so the keyboard's jump,
// drift and boost buttons work too.
float WheelVehicle::input(const std::string& name) const {
    const Input* in = services().input;
    if (!in) return 0;
    const float v = in->getAxis(name);
    return v != 0 ? v : (in->getButton(name) ? 1.0f : 0.0f);
}

void WheelVehicle::readInput(const Rigidbody& rb) {
    const Vec2 stick = _inputManager2 ? _inputManager2->PrimaryMovement : Vec2{};
    const Input* in = services().input;
    throttle = stick.y;
    // The keys bound to forward and back override the stick, back winning, as the player bound
    // them (a script's keys reach the car this way too).
    static const InputBindings kDefaults = InputBindings::defaults();
    const InputBindings& keys = services().bindings ? services().bindings->values() : kDefaults;
    if (in && boundKeyHeld(*in, keys, "Vertical", true)) throttle = 1;
    if (in && boundKeyHeld(*in, keys, "Vertical", false)) throttle = -1;
    boosting = input(boostInput) > 0.5f;
    // With the default linear curve and a 30 degree limit, a stick at 0.5 asks for 15 degrees.
    steering = turnInputCurve.Evaluate(stick.x) * steerAngle;
    // The squared length is compared with 100, so drifting needs more than 10 units/s, in whatever
    // direction the body moves.
    drift = input(driftInput) > 0 && rb.velocity().sqrLength() > 100;
    jumping = input(jumpInput) != 0;
}

// The motor torque each drive wheel gets at that speed; none without drive wheels.
float WheelVehicle::driveTorque(float atSpeed) const {
    // Also keeps the division below from dividing by zero. With default values, full throttle at
    // standstill on two drive wheels gives 200 * 4 / 2 = 400 each.
    if (driveWheel.empty()) return 0;
    return throttle * motorTorque.Evaluate(atSpeed) * diffGearing / float(driveWheel.size());
}

void WheelVehicle::fixedUpdate() {
    Rigidbody& rb = *_rb;
    Transform& t = transform();

    // In the air the roll stays where it was when the wheels left the ground.
    if (!IsGrounded()) {
        const Vec3 e = t.localEulerAngles();
        t.setLocalEulerAngles({e.x, e.y, ClampAngle});
    }
    // Rounding in the Euler read-back must not flip a roll that sits on a limit to the other side.
    constexpr float kSlack = 1e-3f;
    angle = t.localEulerAngles().z;
    // With limits -90 and 90, a roll read as 350 is outside and becomes -10. A reading of 90.0005
    // stays within the slack and is clamped to 90; without the slack it would turn into about -270
    // and be clamped to -90.
    const bool outside = angle < min - kSlack || angle > max + kSlack;
    if (min < 0 && 0 < max && outside)
        angle -= 360;
    else if (min > 0 && outside)
        angle += 360;
    ClampAngle = mathf::clamp(angle, min, max);

    speed = t.inverseTransformDirection(rb.velocity()).z * 3.6f;

    // When this is skipped, throttle, steering and the other inputs keep the values last read or
    // set.
    if (isPlayer) readInput(rb);

    // Moves by a share of the remaining angle: from 0 towards 30 at 0.2 the wheel goes to 6, then
    // 10.8.
    for (const Ref<WheelCollider>& w : turnWheel) w->steerAngle = mathf::lerp(w->steerAngle, steering, steerSpeed);
    // Brakes are released first, so the plain driving branch need not undo an earlier step's
    // braking.
    for (const Ref<WheelCollider>& w : wheels) w->brakeTorque = 0;

    if (handbrake) {
        for (const Ref<WheelCollider>& w : wheels) {
            w->motorTorque = 0.0001f;
            w->brakeTorque = brakeForce;
        }
    } else if (std::abs(speed) >= 4 && mathf::sign(speed) != mathf::sign(throttle)) {
        // Against the motion: brake, and while rolling backwards also drive forwards.
        for (const Ref<WheelCollider>& w : wheels) {
            // At 40 km/h with throttle -0.5, each wheel brakes with half of brakeForce, 750 by
            // default, and gets no motor torque.
            w->brakeTorque = std::abs(throttle) * brakeForce;
            // No motor pushing on against the brakes when braking a forward roll.
            w->motorTorque = speed <= -4 ? driveTorque(speed) : 0.0f;
        }
    } else {
        // Below 4 km/h an opposite throttle lands here too, so the car can change direction
        // instead of being held by its brakes.
        for (const Ref<WheelCollider>& w : driveWheel) w->motorTorque = driveTorque(speed);
    }

    // The isPlayer test matters because jumping keeps its last value once input is no longer read.
    if (jumping && isPlayer) {
        if (!IsGrounded()) return;
        rb.setVelocity(rb.velocity() + t.up() * jumpVel);
    }

    updateBoost(rb);

    if (drift && allowDrift) {
        Vec3 force = -t.right();
        // Dropping the vertical part keeps a tilted car from being pushed up or down; normalizing
        // then restores the length this took away.
        force.y = 0;
        force = force.normalized();
        const float share = steerAngle != 0 ? steering / steerAngle : 0.0f;
        // For a mass of 1400 at 35 km/h, full throttle and half steering: 1400 * 35 / 7 * 0.5 =
        // 3500. Steering the other way makes the share negative and turns the push round.
        if (steering != 0) force *= rb.mass * speed / 7 * throttle * share;
        const Vec3 torque = t.up() * 0.1f * share;
        rb.addForce(force * driftIntensity);
        // A velocity change ignores mass, so this turn is equally strong on light and heavy cars.
        rb.addTorque(torque * driftIntensity, ForceMode::VelocityChange);
    }

    rb.addForce(-t.up() * speed * downforce);
}

void WheelVehicle::updateBoost(Rigidbody& rb) {
    ParticleSystem* first = boostParticles.empty() ? nullptr : boostParticles.front().get();
    AudioSource* sound = boostSource.get();
    if (boosting && allowBoost && boost > 0.1f) {
        rb.addForce(transform().forward() * boostForce);
        // Spent in physics time because this runs once per physics step; the floor keeps the
        // reserve from going negative.
        boost = std::max(0.0f, boost - time().fixedDeltaTime);
        // The first system stands for the whole list, so the effects start once and not again on
        // every step of a held boost.
        if (first && !first->isPlaying())
            for (const Ref<ParticleSystem>& p : boostParticles) p->Play();
        if (sound && !sound->isPlaying()) sound->Play();
    } else {
        if (first && first->isPlaying())
            for (const Ref<ParticleSystem>& p : boostParticles) p->Stop();
        if (sound && sound->isPlaying()) sound->Stop();
    }
}

}  // namespace miasto
