// The tyre and suspension model behind the wheel colliders, free of the scene so that a bare
// Bullet world can drive it too (the wheel benchmark does).
//
// Every physics step each grounded wheel gives its car's body three rows, solved together with
// the other wheels of the same body by sequential impulses:
// - the suspension: spring and damper as one implicit soft constraint along the ground's normal
//   (a tilted car is not pushed sideways by its own springs), pushing only, plus a hard stop once
//   the wheel has bottomed out;
// - grip along the wheel: the slip between the tyre's surface and the ground, against the wheel's
//   own inertia, so motor and brake torque reach the car through it;
// - grip across the wheel.
// Both grip rows are soft constraints whose softness is the rising edge of the slip curve and
// whose bound is the curve's grip times the suspension load, shared on a friction ellipse. Being
// implicit, the rows stay stable at any stiffness, body mass and number of wheels.
#pragma once

#include "platform/core/Math.h"

#include <span>

namespace miasto {

// Grip against slip: rising straight to the extremum, easing down to the asymptote, flat beyond.
// Forward slip is a slip ratio (0 rolling freely, 1 locked or spinning in place); sideways slip
// is the slip angle in radians.
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1;  // friction coefficient at the peak
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1;  // scales the whole curve
    bool operator==(const WheelFrictionCurve&) const = default;

    float evaluate(float slip) const;
    // The most grip the tyre can give at this slip: the peak until the slip passes it.
    float limit(float slip) const;
};

struct WheelSpring {
    float spring = 35000;         // N per unit of compression
    float damper = 4500;          // N per unit/s of compression speed
    float targetPosition = 0.5f;  // where along the travel the spring rests: 0 extended, 1 compressed
    bool operator==(const WheelSpring&) const = default;
};

// One wheel's part in a solve: what the caller measured, and what the solve gives back.
struct WheelContact {
    // Set by the caller.
    bool grounded = false;
    Vec3 point;             // where the forces act, world
    Vec3 normal;            // of the ground; the suspension pushes along it
    Vec3 forward, side;     // tyre directions in the ground's plane, unit length
    Vec3 groundVelocity;    // of the ground at the point
    float compression = 0;  // 0 fully extended; above travel the wheel has bottomed out
    float travel = 0.3f;
    float radius = 0.5f;
    float inertia = 1;          // kg·m²
    float dampingRate = 0.25f;  // N·m per rad/s
    float motorTorque = 0;      // N·m
    float brakeTorque = 0;      // N·m, at most, against the spin
    WheelSpring spring;
    WheelFrictionCurve forwardFriction, sidewaysFriction;

    // Read and written.
    float angularVelocity = 0;  // rad/s, positive rolls forward

    // Given back.
    Vec3 force;              // on the body at point, N
    float normalForce = 0;   // suspension load, N
    float forwardSlip = 0;   // positive while the wheel turns slower than the ground passes
    float sidewaysSlip = 0;  // radians, positive sliding towards side

    // The solver's own: the lever arm, each row's velocity change of the body per unit impulse,
    // and its inverse mass.
    Vec3 r;
    Vec3 dvNormal, dwNormal, dvForward, dwForward, dvSide, dwSide;
    float kNormal = 0, kForward = 0, kSide = 0;
    float springImpulse = 0, stopImpulse = 0, brakeImpulse = 0, forwardImpulse = 0, sideImpulse = 0;
    float forwardRef = 1, sideRef = 1;
};

// The car's body as the solve sees it; its velocities are updated by the wheels' impulses.
struct WheelBody {
    Vec3 velocity;         // predicted to the end of the step, before the wheels act
    Vec3 angularVelocity;  // rad/s, world
    Vec3 centerOfMass;     // world
    float inverseMass = 0;
    float inverseInertia[3][3] = {};  // world
    Vec3 linearFactor{1, 1, 1};       // frozen axes are 0
    Vec3 angularFactor{1, 1, 1};
};

constexpr int kWheelIterations = 6;
// Slip is measured against at least this speed (units/s), which keeps grip finite at rest.
constexpr float kWheelSlipSpeed = 0.5f;

void solveWheels(WheelBody& body, std::span<WheelContact> wheels, float h, int iterations = kWheelIterations);

}  // namespace miasto
