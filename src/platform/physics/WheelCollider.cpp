/*
 * Gives the wheel its scene-file form and looks after its state outside the physics step. Friction
 * curves and springs are read and written as JSON objects of named floats by one template, which
 * walks a table of keys for each struct. awake extends the suspension fully and hands the wheel to
 * the physics system, and disabling puts it back in the state of a wheel in the air. The two
 * getters report what was last stored.
 */
#include "platform/physics/WheelCollider.h"

#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/ReflectionImpl.h"
#include "platform/scene/Scene.h"

#include <span>
#include <utility>

namespace miasto {

namespace {

template <class S> using FloatKeys = std::span<const std::pair<const char*, float S::*>>;

// A small struct of floats as a scene value: an object with any of its keys, the rest as they were.
template <class S> struct FloatStruct {
    // Works on a copy, so an unknown key that throws halfway leaves f as it was. {"damper": 50}
    // changes the damper alone.
    static void load(S& f, const json& v, FloatKeys<S> keys) {
        if (!v.is_object()) detail::wrongKind("an object", v);
        S out = f;
        for (auto it = v.begin(); it != v.end(); ++it) {
            bool known = false;
            for (const auto& [name, member] : keys)
                if (it.key() == name) {
                    out.*member = detail::number(it.value());
                    known = true;
                }
            if (!known) throw FieldError{"unknown key \"" + it.key() + "\""};
        }
        f = out;
    }
    static void dump(const S& f, json& out, FloatKeys<S> keys) {
        out = json::object();
        for (const auto& [name, member] : keys) out[name] = detail::cleanFloat(f.*member);
    }
};

// These names are the keys in scene files. A field missing from its table is refused by load as
// unknown and left out by dump.
constexpr std::pair<const char*, float WheelFrictionCurve::*> kCurveKeys[] = {
    {"extremumSlip", &WheelFrictionCurve::extremumSlip},
    {"extremumValue", &WheelFrictionCurve::extremumValue},
    {"asymptoteSlip", &WheelFrictionCurve::asymptoteSlip},
    {"asymptoteValue", &WheelFrictionCurve::asymptoteValue},
    {"stiffness", &WheelFrictionCurve::stiffness}};
constexpr std::pair<const char*, float WheelSpring::*> kSpringKeys[] = {
    {"spring", &WheelSpring::spring},
    {"damper", &WheelSpring::damper},
    {"targetPosition", &WheelSpring::targetPosition}};

}  // namespace

// The specialisations must come before reflect, whose field calls make use of them.
template <> struct FieldTraits<WheelFrictionCurve> {
    static std::string name() { return "WheelFrictionCurve"; }
    static void load(WheelFrictionCurve& f, const json& v, RefResolver&) {
        FloatStruct<WheelFrictionCurve>::load(f, v, kCurveKeys);
    }
    static void dump(const WheelFrictionCurve& f, json& out, const RefNamer&) {
        FloatStruct<WheelFrictionCurve>::dump(f, out, kCurveKeys);
    }
    static void copy(WheelFrictionCurve& d, const WheelFrictionCurve& s, const RefRemap&) { d = s; }
};

template <> struct FieldTraits<WheelSpring> {
    static std::string name() { return "WheelSpring"; }
    static void load(WheelSpring& f, const json& v, RefResolver&) { FloatStruct<WheelSpring>::load(f, v, kSpringKeys); }
    static void dump(const WheelSpring& f, json& out, const RefNamer&) {
        FloatStruct<WheelSpring>::dump(f, out, kSpringKeys);
    }
    static void copy(WheelSpring& d, const WheelSpring& s, const RefRemap&) { d = s; }
};

void WheelCollider::reflect(Reflector<WheelCollider>& r) {
    r.field(FIELD(mass))
        .field(FIELD(radius))
        .field(FIELD(wheelDampingRate))
        .field(FIELD(suspensionDistance))
        .field(FIELD(forceAppPointDistance))
        .field(FIELD(center))
        .field(FIELD(suspensionSpring))
        .field(FIELD(forwardFriction))
        .field(FIELD(sidewaysFriction))
        .field(FIELD(motorTorque))
        .field(FIELD(brakeTorque))
        .field(FIELD(steerAngle))
        .field(FIELD(wheelModel))
        .field(FIELD(rpm))
        .field(FIELD(isGrounded));
}

void WheelCollider::awake() {
    // Starts fully extended, as lift leaves it; a length of 0 would show the wheel fully
    // compressed until a step sets it.
    m_length = suspensionDistance;
    if (PhysicsSystem* s = PhysicsSystem::of(scene())) s->add(*this);
}

void WheelCollider::onDisable() { lift(); }

// The spin and angular velocity are kept, so the wheel does not stop turning when it leaves the
// ground.
void WheelCollider::lift() {
    isGrounded = false;
    m_hit = WheelHit{};
    m_length = suspensionDistance;
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    // hit is left untouched when there is no ground.
    if (!isGrounded) return false;
    hit = m_hit;
    return true;
}

void WheelCollider::GetWorldPose(Vec3& position, Quat& rotation) const {
    const Transform& t = transform();
    const Quat q = t.rotation();
    // center is turned with the object but not scaled, and the wheel hangs m_length below it: an
    // unturned object at height 1 with a zero center and length 0.3 has its wheel at 0.7.
    position = t.position() + q * center - t.up() * m_length;
    // Read from the right: spin about the axle, then steer, then the object's rotation. In another
    // order the axle would not follow the steering.
    rotation = q * Quat::angleAxis(steerAngle, Vec3::up()) * Quat::euler(m_spin, 0, 0);
}

}  // namespace miasto
