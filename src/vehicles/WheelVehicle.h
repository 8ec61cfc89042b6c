// Drives a wheeled car through its wheel colliders. Every physics step it turns the player's input
// (the on-screen stick, the keys "w" and "s", the jump, drift and boost inputs) into steering,
// motor and brake torques, adds boost, drift, jump and downforce to the car's rigid body, and
// freezes the car's roll while it is in the air. The door scripts switch it on and off; it reads
// input only while isPlayer is set.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"
#include "vehicles/KeyedCurve.h"

namespace miasto {

class AudioSource;
class InputManager;
class ParticleSystem;
class Rigidbody;
class WheelCollider;

class WheelVehicle : public Component {
public:
    bool isPlayer = true;            // reads input
    std::string jumpInput = "Jump";  // input axes (or buttons) by name
    std::string driftInput = "Drift";
    std::string boostInput = "Boost";
    KeyedCurve turnInputCurve = KeyedCurve::linear(-1, -1, 1, 1);  // stick x to steering factor
    std::vector<Ref<WheelCollider>> driveWheel;                    // motor-driven
    std::vector<Ref<WheelCollider>> turnWheel;                     // steered
    KeyedCurve motorTorque{{{0, 200}, {50, 300}, {200, 0}}};       // N·m by speed in km/h
    float diffGearing = 4;                                         // torque multiplier
    float brakeForce = 1500;                                       // brake torque at full braking, N·m
    float steerAngle = 30;                                         // largest steering angle, degrees
    float steerSpeed = 0.2f;                                       // share of the way to the target angle per step
    float jumpVel = 1.3f;                                          // units/s added upwards by a jump
    float driftIntensity = 1;
    Ref<GameObject> centerOfMass;  // its local position becomes the body's centre of mass
    float downforce = 1;
    bool allowDrift = true;
    std::vector<Ref<ParticleSystem>> gasParticles;  // exhaust
    bool allowBoost = true;
    float maxBoost = 10;      // seconds of boost in a full reserve
    float boostRegen = 0.2f;  // reserve regained per second
    float boostForce = 5000;  // N forwards while boosting
    std::vector<Ref<ParticleSystem>> boostParticles;
    std::string boostClip;  // put on boostSource at start
    Ref<AudioSource> boostSource;
    float min = -90, max = 90;  // roll allowed in the air, degrees

    // Runtime state.
    float throttle = 0;  // -1 reverse .. 1
    float steering = 0;  // target steering angle, degrees
    bool handbrake = false;
    bool drift = false, boosting = false, jumping = false;
    float speed = 0;  // forward, km/h; negative reversing
    float boost = 0;  // reserve, seconds
    bool isGrounded = false;
    int lastGroundCheck = -1;  // frame number of the cached ground test
    Vec3 spawnPosition;
    Quat spawnRotation;
    std::vector<Ref<WheelCollider>> wheels;  // every wheel collider below the car
    Ref<Rigidbody> _rb;
    Ref<InputManager> _inputManager2;
    Ref<GameObject> kamera;
    float angle = 0, ClampAngle = 0;  // this step's roll and the roll allowed in the air

    void start() override;
    void update() override;
    void fixedUpdate() override;

    // Properties; the setters clamp where the game's tuning needs it.
    bool IsPlayer() const { return isPlayer; }
    void IsPlayer(bool v) { isPlayer = v; }
    float Throttle() const { return throttle; }
    void Throttle(float v) { throttle = mathf::clamp(v, -1.0f, 1.0f); }
    float Steering() const { return steering; }
    void Steering(float v) { steering = mathf::clamp(v, -1.0f, 1.0f); }
    bool Handbrake() const { return handbrake; }
    void Handbrake(bool v) { handbrake = v; }
    void toogleHandbrake(bool h) { handbrake = h; }
    bool Drift() const { return drift; }
    void Drift(bool v) { drift = v; }
    float Speed() const { return speed; }
    float SteerAngle() const { return steerAngle; }
    void SteerAngle(float v) { steerAngle = mathf::clamp(v, 0.0f, 50.0f); }
    float SteerSpeed() const { return steerSpeed; }
    void SteerSpeed(float v) { steerSpeed = mathf::clamp(v, 0.001f, 1.0f); }
    float JumpVel() const { return jumpVel; }
    void JumpVel(float v) { jumpVel = mathf::clamp(v, 1.0f, 1.5f); }
    float DriftIntensity() const { return driftIntensity; }
    void DriftIntensity(float v) { driftIntensity = mathf::clamp(v, 0.0f, 2.0f); }
    float Downforce() const { return downforce; }
    void Downforce(float v) { downforce = mathf::clamp(v, 0.0f, 5.0f); }
    float BoostRegen() const { return boostRegen; }
    void BoostRegen(float v) { boostRegen = mathf::clamp(v, 0.0f, 1.0f); }
    float Boost() const { return boost; }
    void Boost(float v) { boost = mathf::clamp(v, 0.0f, maxBoost); }
    float DiffGearing() const { return diffGearing; }
    void DiffGearing(float v) { diffGearing = v; }
    float BrakeForce() const { return brakeForce; }
    void BrakeForce(float v) { brakeForce = v; }
    float MaxBoost() const { return maxBoost; }
    void MaxBoost(float v) { maxBoost = v; }
    float BoostForce() const { return boostForce; }
    void BoostForce(float v) { boostForce = v; }

    // Every wheel's object active and every wheel on the ground; worked out once per frame.
    bool IsGrounded();
    // Back to the pose at start, standing still.
    void ResetPos();

    static void reflect(Reflector<WheelVehicle>& r);  // in WheelVehicle.cpp, beside the curve's format

private:
    void readInput(const Rigidbody& rb);
    float input(const std::string& name) const;
    float driveTorque(float atSpeed) const;
    void updateBoost(Rigidbody& rb);
};

}  // namespace miasto
