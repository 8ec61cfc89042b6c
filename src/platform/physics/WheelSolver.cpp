/*
 * Finds the forces that a set of wheels puts on one shared body during a step. solveWheels first
 * prepares lever arms, inverse masses and slips, then passes over the wheels several times,
 * solving brake, suspension and grip in that order. A row that acts on the body writes its
 * velocity change straight into WheelBody, so the next row and the next wheel already see it. The
 * impulses in WheelContact are running totals for the step, and the limits apply to those totals.
 * At the end the totals divided by h become forces.
 */
#include "platform/physics/WheelSolver.h"

#include <algorithm>
#include <cmath>

namespace miasto {

float WheelFrictionCurve::evaluate(float slip) const {
    const float s = std::abs(slip);
    const float e = std::max(extremumSlip, 0.0f);
    float grip;
    // Below e the slip is under a positive number, so the division is sound; an extremum slip of
    // zero or less skips this branch.
    if (s < e) {
        grip = extremumValue * s / e;
    } else if (s < asymptoteSlip) {
        const float t = (s - e) / (asymptoteSlip - e);
        // Smoothstep from peak to asymptote, flat at both ends. With the default curve a slip of
        // 0.6 gives t = 0.5, and the grip is 1 - 0.5 * 0.5 = 0.75.
        grip = extremumValue + (asymptoteValue - extremumValue) * t * t * (3 - 2 * t);
    } else {
        grip = asymptoteValue;
    }
    return std::max(grip * stiffness, 0.0f);
}

float WheelFrictionCurve::limit(float slip) const {
    // Under the extremum the bound is the full peak, because gripDamping already models the rising
    // edge; using evaluate here would count that edge twice and allow no grip at zero slip.
    return std::abs(slip) <= extremumSlip ? std::max(extremumValue * stiffness, 0.0f) : evaluate(slip);
}

namespace {

Vec3 mul(const float m[3][3], Vec3 v) {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Vec3 velocityAt(const WheelBody& b, Vec3 r) { return b.velocity + Vec3::cross(b.angularVelocity, r); }

// The velocity change of a body with frozen axes from a unit impulse j at r; returns how fast the
// point r then moves along j.
float impulseResponse(const WheelBody& b, Vec3 r, Vec3 j, Vec3& dv, Vec3& dw) {
    const Vec3 jl = Vec3::scale(j, b.linearFactor);
    dv = jl * b.inverseMass;
    dw = mul(b.inverseInertia, Vec3::scale(Vec3::cross(r, jl), b.angularFactor));
    return std::max(0.0f, Vec3::dot(j, dv + Vec3::cross(dw, r)));
}

void push(WheelBody& b, Vec3 dv, Vec3 dw, float impulse) {
    b.velocity += dv * impulse;
    b.angularVelocity += dw * impulse;
}

// The impulse change of a soft row: c the row's velocity, acc the impulse so far, k its inverse
// mass, b its damping in N per unit/s (infinite for a hard row).
float softDelta(float c, float acc, float k, float b, float h) {
    // The row settles where acc = -c * h * b, the impulse of a damper working at the velocity left
    // after the solve. For h = 0.02 and b = 1000, gamma is 0.05.
    const float gamma = std::isinf(b) ? 0.0f : 1.0f / (h * b);
    const float denom = k + gamma;
    return denom > 0 ? -(c + gamma * acc) / denom : 0.0f;
}

// The rising edge of a slip curve as a damping: grip climbs to the extremum over that much slip
// velocity.
float gripDamping(const WheelFrictionCurve& f, float load, float reference) {
    const float peak = load * std::max(f.extremumValue * f.stiffness, 0.0f);
    if (peak <= 0) return 0;
    if (f.extremumSlip <= 1e-6f) return INFINITY;
    // With a load of 4000 N, a peak of 1, an extremum slip of 0.4 and a reference of 10 units/s,
    // the peak is reached at 4 units/s of slip, so the damping is 1000.
    return peak / (f.extremumSlip * reference);
}

void solveNormal(WheelBody& b, WheelContact& w, float h) {
    const float k = std::max(w.spring.spring, 0.0f), c = std::max(w.spring.damper, 0.0f);
    const float denom = c + h * k;
    if (denom > 0) {
        // Spring and damper folded into one soft row. At cn = 0 it settles at h * k * (compression
        // - rest): with the default spring, travel 0.3 and compression 0.25 that is 35000 * 0.10 =
        // 3500 N once divided by h.
        const float gamma = 1.0f / (h * denom), beta = h * k / denom;
        const float rest = mathf::clamp01(w.spring.targetPosition) * w.travel;
        const float cn = Vec3::dot(velocityAt(b, w.r) - w.groundVelocity, w.normal);
        const float delta = -(cn + beta / h * (rest - w.compression) + gamma * w.springImpulse) / (w.kNormal + gamma);
        // The total is clamped, not the change, so a later pass can take back some of an earlier
        // push while the ground still never pulls.
        const float next = std::max(0.0f, w.springImpulse + delta);
        push(b, w.dvNormal, w.dwNormal, next - w.springImpulse);
        w.springImpulse = next;
    }
    if (w.compression > w.travel && w.kNormal > 0) {
        // Measured again, because the spring's push has just changed the body's velocity.
        const float cn = Vec3::dot(velocityAt(b, w.r) - w.groundVelocity, w.normal);
        // Asks for a fifth of the overshoot back per step: 0.05 too deep at h = 0.02 gives 0.5
        // units/s outwards.
        const float bias = 0.2f * (w.compression - w.travel) / h;
        const float next = std::max(0.0f, w.stopImpulse + (bias - cn) / w.kNormal);
        push(b, w.dvNormal, w.dwNormal, next - w.stopImpulse);
        w.stopImpulse = next;
    }
}

void solveBrake(WheelContact& w, float inertia, float h) {
    const float most = std::max(w.brakeTorque, 0.0f) * h;
    // Aims for the impulse that stops the spin, within what the torque can give in h. At 100 N·m,
    // h = 0.02 and inertia 1, a spin of 5 rad/s loses 2 and is left with 3.
    const float next = std::clamp(w.brakeImpulse - w.angularVelocity * inertia, -most, most);
    w.angularVelocity += (next - w.brakeImpulse) / inertia;
    w.brakeImpulse = next;
}

void solveGrip(WheelBody& b, WheelContact& w, float inertia, float h) {
    // Uses the suspension totals of this pass, so solveNormal has to run first; without load both
    // limits are zero and earlier grip is withdrawn.
    const float load = (w.springImpulse + w.stopImpulse) / h;
    const Vec3 v = velocityAt(b, w.r) - w.groundVelocity;
    const float cf = Vec3::dot(v, w.forward) - w.angularVelocity * w.radius;
    const float cs = Vec3::dot(v, w.side);
    const float lf = w.forwardFriction.limit(w.forwardSlip) * load * h;
    const float ls = w.sidewaysFriction.limit(w.sidewaysSlip) * load * h;
    float nf = 0, ns = 0;
    if (lf > 0) {
        const float bf = gripDamping(w.forwardFriction, load, w.forwardRef);
        nf = std::clamp(w.forwardImpulse + softDelta(cf, w.forwardImpulse, w.kForward, bf, h), -lf, lf);
    }
    if (ls > 0) {
        const float bs = gripDamping(w.sidewaysFriction, load, w.sideRef);
        ns = std::clamp(w.sideImpulse + softDelta(cs, w.sideImpulse, w.kSide, bs, h), -ls, ls);
    }
    if (lf > 0 && ls > 0) {
        const float e = (nf / lf) * (nf / lf) + (ns / ls) * (ns / ls);
        if (e > 1) {
            // Shrinks both directions by one factor, keeping their ratio: a wheel at both limits
            // has e = 2 and keeps about 0.71 of each.
            const float s = 1 / std::sqrt(e);
            nf *= s;
            ns *= s;
        }
    }
    const float df = nf - w.forwardImpulse, ds = ns - w.sideImpulse;
    push(b, w.dvForward, w.dwForward, df);
    push(b, w.dvSide, w.dwSide, ds);
    // The tyre's reaction on the spin; it matches the radius² / inertia term in kForward, and the
    // two must change together.
    w.angularVelocity -= df * w.radius / inertia;
    w.forwardImpulse = nf;
    w.sideImpulse = ns;
}

}  // namespace

void solveWheels(WheelBody& body, std::span<WheelContact> wheels, float h, int iterations) {
    if (h <= 0) return;
    for (WheelContact& w : wheels) {
        const float inertia = std::max(w.inertia, 1e-4f);
        w.springImpulse = w.stopImpulse = w.brakeImpulse = w.forwardImpulse = w.sideImpulse = 0;
        w.angularVelocity += w.motorTorque / inertia * h;
        // Dividing instead of subtracting lets damping slow the spin but not reverse it, however
        // large the rate.
        w.angularVelocity /= 1 + h * std::max(w.dampingRate, 0.0f) / inertia;
        w.forwardSlip = w.sidewaysSlip = 0;
        // Airborne wheels still take motor torque, damping and, in the passes below, the brake.
        if (!w.grounded) continue;
        w.r = w.point - body.centerOfMass;
        w.kNormal = impulseResponse(body, w.r, w.normal, w.dvNormal, w.dwNormal);
        w.kForward = impulseResponse(body, w.r, w.forward, w.dvForward, w.dwForward) + w.radius * w.radius / inertia;
        w.kSide = impulseResponse(body, w.r, w.side, w.dvSide, w.dwSide);
        // No impulse has been pushed yet, so the slips of all wheels come from the same body
        // velocity.
        const Vec3 v = velocityAt(body, w.r) - w.groundVelocity;
        const float vf = Vec3::dot(v, w.forward), vs = Vec3::dot(v, w.side);
        const float surface = w.angularVelocity * w.radius;
        w.forwardRef = w.sideRef = std::max(std::abs(vf), kWheelSlipSpeed);
        // With the ground passing at 10 and the tyre surface at 8 the slip is 0.2. It stays fixed
        // through the passes and selects the grip limit.
        w.forwardSlip = (vf - surface) / std::max({std::abs(vf), std::abs(surface), kWheelSlipSpeed});
        w.sidewaysSlip = std::atan2(vs, w.sideRef);
    }
    for (int i = 0; i < iterations; ++i) {
        for (WheelContact& w : wheels) {
            const float inertia = std::max(w.inertia, 1e-4f);
            solveBrake(w, inertia, h);
            if (!w.grounded) continue;
            solveNormal(body, w, h);
            solveGrip(body, w, inertia, h);
        }
    }
    for (WheelContact& w : wheels) {
        if (!w.grounded) {
            w.force = {};
            w.normalForce = 0;
            continue;
        }
        const float normal = w.springImpulse + w.stopImpulse;
        w.force = (w.normal * normal + w.forward * w.forwardImpulse + w.side * w.sideImpulse) / h;
        w.normalForce = normal / h;
    }
}

}  // namespace miasto
