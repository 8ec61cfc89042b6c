// The wheel vehicle on the game's wheeled car: how input becomes torques on which wheels, boost,
// drift, jump, downforce, the roll held in the air, the ground test and the engine sound.
#include <gtest/gtest.h>

#include <cmath>

#include "WheeledScene.h"
#include "platform/audio/AudioLog.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLengths.h"
#include "platform/input/Input.h"
#include "platform/input/InputBindings.h"
#include "platform/render/components/ParticleSystem.h"
#include "vehicles/EngineSoundManager.h"

namespace miasto::test {
namespace {

constexpr float kIdle = 0.0001f;  // the motor torque every wheel is given at start

class Vehicle : public ::testing::Test {
protected:
    TestWorld w{wheeledScene()};
    Car car{w};

    Input& input() { return w.engine().input(); }
    void SetUp() override {
        w.frames(2, kStep);
        car.takeWheel();
        w.frames(40, kStep);  // onto its springs
    }
    // The stick as the input manager will pass it on from the next frame.
    void stick(float x, float y) {
        input().setAxis("Horizontal", x);
        input().setAxis("Vertical", y);
        w.frames(1, kStep);
    }
    // One physics step that starts at this forward speed.
    void stepAt(float kmh) {
        car.body().setVelocity(car.root()->transform().forward() * (kmh / 3.6f));
        w.frames(1, kStep);
    }
    std::array<WheelCollider*, 4> wheels() {
        return {&car.wheel("FL"), &car.wheel("FR"), &car.wheel("RL"), &car.wheel("RR")};
    }
};

struct Drive {
    const char* name;
    float stickY;
    float kmh;
    bool handbrake;
    std::array<float, 4> motor;  // FL, FR, RL, RR
    std::array<float, 4> brake;
};

class Torques : public Vehicle, public ::testing::WithParamInterface<Drive> {};

// Motor torque T = throttle × curve(speed) × 4 ÷ 2 drive wheels, the curve 200 at rest and 250 at
// 25 km/h; braking against the motion brakes all four; rolling backwards with the stick forward
// also drives all four.
TEST_P(Torques, GoWhereTheThrottleAndTheSpeedSay) {
    const Drive& d = GetParam();
    stick(0, d.stickY);
    car.vehicle().Handbrake(d.handbrake);
    stepAt(d.kmh);
    EXPECT_NEAR(car.vehicle().Speed(), d.kmh, 1e-3f);
    const auto ws = wheels();
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(ws[i]->motorTorque, d.motor[i], 0.01f) << ws[i]->gameObject().name();
        EXPECT_FLOAT_EQ(ws[i]->brakeTorque, d.brake[i]) << ws[i]->gameObject().name();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Torques,
    ::testing::Values(Drive{"FullThrottleFromRest", 1, 0, false, {kIdle, kIdle, 400, 400}, {0, 0, 0, 0}},
                      Drive{"FullThrottleAt25", 1, 25, false, {kIdle, kIdle, 500, 500}, {0, 0, 0, 0}},
                      Drive{"CoastingAt30", 0, 30, false, {kIdle, kIdle, 0, 0}, {0, 0, 0, 0}},
                      Drive{"StickBackAt20", -1, 20, false, {kIdle, kIdle, 0, 0}, {1500, 1500, 1500, 1500}},
                      Drive{"HalfBackAt20", -0.5f, 20, false, {kIdle, kIdle, 0, 0}, {750, 750, 750, 750}},
                      Drive{
                          "StickForwardRollingBackAt20", 1, -20, false, {400, 400, 400, 400}, {1500, 1500, 1500, 1500}},
                      // Below 4 km/h the stick back is reverse, not a brake: 201.0368 on the curve at 3.
                      Drive{"ReverseFromAlmostStill", -1, 3, false, {kIdle, kIdle, -402.07f, -402.07f}, {0, 0, 0, 0}},
                      Drive{"HandbrakeAt30", 1, 30, true, {kIdle, kIdle, kIdle, kIdle}, {1500, 1500, 1500, 1500}}),
    [](const auto& test) { return std::string(test.param.name); });

// Braking a forward roll right after driving forwards: the drive wheels lose the motor torque
// they had, so the brakes do not fight it.
TEST_F(Vehicle, BrakingAfterFullThrottleLeavesNoMotorTorque) {
    stick(0, 1);
    stepAt(25);
    ASSERT_NEAR(car.wheel("RL").motorTorque, 500, 0.01f);
    stick(0, -1);
    stepAt(20);
    for (WheelCollider* wc : wheels()) {
        EXPECT_NEAR(wc->motorTorque, 0, 0.01f) << wc->gameObject().name();
        EXPECT_FLOAT_EQ(wc->brakeTorque, 1500) << wc->gameObject().name();
    }
}

TEST_F(Vehicle, TheKeysOverrideTheStickAndSWinsOverW) {
    struct Keys {
        float stickY;
        bool w, s;
        float throttle;
    };
    for (const Keys& k : {Keys{-1, true, false, 1}, Keys{0.4f, true, true, -1}, Keys{0.7f, false, true, -1},
                          Keys{0.6f, false, false, 0.6f}}) {
        input().setKey("w", k.w);
        input().setKey("s", k.s);
        stick(0, k.stickY);
        w.frames(1, kStep);
        EXPECT_FLOAT_EQ(car.vehicle().throttle, k.throttle) << k.stickY << " w " << k.w << " s " << k.s;
    }
}

TEST_F(Vehicle, TheKeysAreReadAsThePlayerBoundThem) {
    InputBindings& b = w.engine().bindings().values();
    rebind::bindKey(b, "MoveForward", "w", "s");  // forward and back swapped
    rebind::bindKey(b, "MoveForward", "up", "i");
    struct Keys {
        const char* key;
        float throttle;
    };
    for (const Keys& k : {Keys{"s", 1}, Keys{"w", -1}, Keys{"i", 1}, Keys{"up", 0}}) {
        input().setKey(k.key, true);
        stick(0, 0);
        w.frames(1, kStep);
        EXPECT_FLOAT_EQ(car.vehicle().throttle, k.throttle) << k.key;
        input().setKey(k.key, false);
    }
}

TEST_F(Vehicle, WithoutThePlayerItReadsNoInputAndKeepsTheLastThrottleAndSteering) {
    stick(1, 1);
    w.frames(1, kStep);
    ASSERT_FLOAT_EQ(car.vehicle().throttle, 1);
    ASSERT_FLOAT_EQ(car.vehicle().steering, 30);
    car.vehicle().isPlayer = false;
    input().setKey("s", true);
    input().setAxis("Jump", 1);
    stick(-1, -1);
    w.frames(10, kStep);
    EXPECT_FLOAT_EQ(car.vehicle().throttle, 1);
    EXPECT_FLOAT_EQ(car.vehicle().steering, 30);
    EXPECT_FALSE(car.vehicle().jumping);
    EXPECT_GT(car.wheel("FL").steerAngle, 25);  // still turning towards 30
    EXPECT_GT(car.wheel("RL").motorTorque, 0);
}

TEST_F(Vehicle, SteeringEasesTheFrontWheelsTowardsTheStickByAFifthEachStep) {
    stick(0.5f, 0);
    w.frames(1, kStep);
    EXPECT_FLOAT_EQ(car.vehicle().steering, 15);
    EXPECT_NEAR(car.wheel("FR").steerAngle, 15 * 0.2f, 1e-4f);
    w.frames(1, kStep);
    EXPECT_NEAR(car.wheel("FR").steerAngle, 15 * (1 - 0.8f * 0.8f), 1e-4f);
    EXPECT_EQ(car.wheel("RR").steerAngle, 0);
}

TEST_F(Vehicle, BoostPushesForwardAndDrainsTheReserveWhichRefillsSlowly) {
    auto* fx = w.scene().createObject("BoostFx")->addComponent<ParticleSystem>();
    fx->playOnAwake = false;
    fx->Stop();
    car.vehicle().boostParticles = {fx};
    ASSERT_FLOAT_EQ(car.vehicle().boost, 10);
    const float v0 = car.forwardSpeed();
    input().setAxis("Boost", 1);
    w.frames(50, kStep);
    // 5000 N for a second on 1250 kg and the four wheels' rolling inertia (40 kg more).
    EXPECT_NEAR(car.forwardSpeed() - v0, 5000.0f / 1290, 0.2f);
    EXPECT_TRUE(fx->isPlaying());
    // Each step drains 0.02, each frame gives back 0.2 × 0.02.
    EXPECT_NEAR(car.vehicle().boost, 10 - 50 * 0.02f + 50 * 0.004f, 1e-3f);

    input().setAxis("Boost", 0);
    w.frames(50, kStep);
    EXPECT_FALSE(fx->isPlaying());
    EXPECT_NEAR(car.vehicle().boost, 10 - 50 * 0.02f + 100 * 0.004f, 1e-3f);
}

TEST_F(Vehicle, AReserveOfATenthOrLessDoesNotBoost) {
    car.vehicle().boostRegen = 0;
    car.vehicle().boost = 0.1f;
    input().setAxis("Boost", 1);
    const float v0 = car.forwardSpeed();
    w.frames(20, kStep);
    EXPECT_NEAR(car.forwardSpeed(), v0, 0.01f);
    EXPECT_FLOAT_EQ(car.vehicle().boost, 0.1f);
}

// Two runs from the same state at 15 units/s with the stick hard right, one drifting.
TEST(WheelVehicleDrift, DriftingYawsTheCarAndPushesItSideways) {
    auto run = [](bool drifting, float kmh, float steerAngle) {
        TestWorld w(wheeledScene());
        Car car{w};
        w.frames(2, kStep);
        car.takeWheel();
        w.frames(40, kStep);
        car.vehicle().SteerAngle(steerAngle);
        w.engine().input().setAxis("Horizontal", 1);
        w.engine().input().setAxis("Vertical", 1);
        w.frames(1, kStep);
        w.engine().input().setAxis("Drift", drifting ? 1.0f : 0.0f);
        car.body().setVelocity({0, 0, kmh / 3.6f});
        w.frames(1, kStep);
        return std::pair{car.body().angularVelocity(), car.body().velocity()};
    };
    const auto [spinDrift, vDrift] = run(true, 54, 30);
    const auto [spinPlain, vPlain] = run(false, 54, 30);
    // A velocity change of 0.1 rad/s about up, and mass × speed ÷ 7 N to the left for one step.
    EXPECT_NEAR(spinDrift.y - spinPlain.y, 0.1f, 0.01f);
    EXPECT_NEAR(vDrift.x - vPlain.x, -54.0f / 7 * 0.02f, 0.05f);

    // No drift at 10 units/s or slower.
    const auto [spinSlow, vSlow] = run(true, 30, 30);
    const auto [spinSlowPlain, vSlowPlain] = run(false, 30, 30);
    EXPECT_NEAR(spinSlow.y, spinSlowPlain.y, 1e-4f);

    // With no steering angle at all the drift neither turns nor breaks the car.
    const auto [spinFlat, vFlat] = run(true, 54, 0);
    EXPECT_TRUE(std::isfinite(spinFlat.length()) && std::isfinite(vFlat.length()));
    EXPECT_NEAR(spinFlat.y, 0, 0.01f);
}

TEST_F(Vehicle, AJumpLiftsTheCarOffItsWheels) {
    const float y0 = positionOf(car.root()).y;
    input().setAxis("Jump", 1);
    float highest = y0;
    bool airborne = false;
    for (int i = 0; i < 40; ++i) {
        w.frames(1, kStep);
        if (i == 5) input().setAxis("Jump", 0);
        highest = std::max(highest, positionOf(car.root()).y);
        airborne |= !car.vehicle().IsGrounded();
    }
    EXPECT_TRUE(airborne);
    EXPECT_GT(highest - y0, 0.3f);
}

// In the air with jump held, the step ends after the wheel torques: no boost, no downforce.
TEST_F(Vehicle, JumpingInTheAirSkipsBoostAndDownforce) {
    car.root()->transform().setPosition({0, 20, 0});
    w.frames(2, kStep);
    ASSERT_FALSE(car.vehicle().IsGrounded());
    input().setAxis("Boost", 1);
    input().setAxis("Jump", 1);
    car.body().setVelocity({0, 0, 20});
    w.frames(5, kStep);
    EXPECT_NEAR(car.body().velocity().z, 20, 0.15f);  // only the air drag
    EXPECT_FLOAT_EQ(car.vehicle().boost, 10);

    input().setAxis("Jump", 0);
    w.frames(5, kStep);
    EXPECT_GT(car.body().velocity().z, 20.2f);
}

TEST(WheelVehicleDownforce, PressesTheCarOntoItsWheelsInProportionToSpeed) {
    auto loadAt = [](float downforce) {
        TestWorld w(wheeledScene());
        Car car{w};
        w.frames(2, kStep);
        car.takeWheel();
        car.vehicle().Downforce(downforce);
        w.frames(40, kStep);
        car.body().setVelocity({0, 0, 25});
        w.frames(20, kStep);
        // The springs' load over a second of coasting, against the speed over it.
        float springLoad = 0, speed = 0;
        for (int i = 0; i < 50; ++i) {
            w.frames(1, kStep);
            for (const char* name : {"FL", "FR", "RL", "RR"}) {
                WheelHit hit;
                if (car.wheel(name).GetGroundHit(hit)) springLoad += hit.force / 50;
            }
            speed += car.vehicle().Speed() / 50;
        }
        return std::pair{springLoad, speed};
    };
    const auto [pressed, speed] = loadAt(5);
    const auto [plain, plainSpeed] = loadAt(0);
    EXPECT_NEAR(pressed - plain, 5 * speed, 5 * speed * 0.1f);
}

struct Roll {
    float degrees;
    float allowed;
};

class AirborneRoll : public Vehicle, public ::testing::WithParamInterface<Roll> {};

// The roll the car had as it left the ground, wrapped into -90..90 and clamped there, is kept
// through the air.
TEST_P(AirborneRoll, IsClampedAndKept) {
    const Roll& r = GetParam();
    car.root()->transform().setPositionAndRotation({0, 30, 0}, Quat::euler(0, 0, r.degrees));
    w.frames(1, kStep);
    EXPECT_NEAR(car.vehicle().ClampAngle, r.allowed, 1e-3f);
    // Spinning about its length, it is turned back at each step and gains no roll.
    car.body().setAngularVelocity(car.root()->transform().forward() * 3);
    for (int i = 0; i < 10; ++i) {
        w.frames(1, kStep);
        ASSERT_FALSE(car.vehicle().IsGrounded());
        EXPECT_NEAR(car.vehicle().angle, r.allowed, 1e-2f) << i;
        EXPECT_LT(std::abs(mathf::deltaAngle(r.allowed, car.root()->transform().eulerAngles().z)),
                  3 * 0.02f * kRad2Deg + 0.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Angles, AirborneRoll,
                         ::testing::Values(Roll{350, -10}, Roll{30, 30}, Roll{90, 90}, Roll{120, -90}, Roll{200, -90}));

TEST_F(Vehicle, TheGroundTestIsMadeOncePerFrame) {
    ASSERT_TRUE(car.vehicle().IsGrounded());
    car.wheel("RL").gameObject().setActive(false);
    EXPECT_TRUE(car.vehicle().IsGrounded());
    w.frames(1, kStep);
    EXPECT_FALSE(car.vehicle().IsGrounded());
}

TEST_F(Vehicle, ResetPosPutsTheCarBackAtRestWhereItStarted) {
    stick(0, 1);
    w.frames(60, kStep);
    ASSERT_GT(positionOf(car.root()).z, 1);
    car.vehicle().ResetPos();
    EXPECT_EQ(car.body().velocity(), Vec3{});
    EXPECT_EQ(positionOf(car.root()), car.vehicle().spawnPosition);
}

TEST_F(Vehicle, TheExhaustFollowsTheThrottleAndDiesWithTheHandbrake) {
    auto* gas = w.scene().createObject("Exhaust")->addComponent<ParticleSystem>();
    gas->emissionRate = 10;
    car.vehicle().gasParticles = {gas};
    stick(0, 1);  // the throttle follows in the next step; meanwhile the exhaust idles at 30
    w.frames(1, kStep);
    EXPECT_TRUE(gas->isPlaying());
    EXPECT_NEAR(gas->emissionRate, 12 + (100 - 12) * 0.1f, 1e-3f);
    car.vehicle().Handbrake(true);
    w.frames(1, kStep);
    EXPECT_EQ(gas->emissionRate, 0);
}

TEST(WheelVehicleProperties, SettersClampToTheirRanges) {
    WheelVehicle v;
    struct Case {
        void (WheelVehicle::*set)(float);
        float (WheelVehicle::*get)() const;
        float in, out;
    };
    for (const Case& c : {Case{&WheelVehicle::Throttle, &WheelVehicle::Throttle, -3, -1},
                          Case{&WheelVehicle::Steering, &WheelVehicle::Steering, 30, 1},
                          Case{&WheelVehicle::SteerAngle, &WheelVehicle::SteerAngle, 80, 50},
                          Case{&WheelVehicle::SteerSpeed, &WheelVehicle::SteerSpeed, 0, 0.001f},
                          Case{&WheelVehicle::JumpVel, &WheelVehicle::JumpVel, 3, 1.5f},
                          Case{&WheelVehicle::JumpVel, &WheelVehicle::JumpVel, 0.2f, 1},
                          Case{&WheelVehicle::DriftIntensity, &WheelVehicle::DriftIntensity, -1, 0},
                          Case{&WheelVehicle::Downforce, &WheelVehicle::Downforce, 9, 5},
                          Case{&WheelVehicle::BoostRegen, &WheelVehicle::BoostRegen, 2, 1},
                          Case{&WheelVehicle::Boost, &WheelVehicle::Boost, 12, 10},
                          Case{&WheelVehicle::BrakeForce, &WheelVehicle::BrakeForce, 99999, 99999}}) {
        (v.*c.set)(c.in);
        EXPECT_FLOAT_EQ((v.*c.get)(), c.out) << c.in;
    }
}

TEST(KeyedCurve, HermiteBetweenKeysAndHeldBeyondThem) {
    const KeyedCurve torque = WheelVehicle{}.motorTorque;
    struct At {
        float t, v;
    };
    for (const At& a :
         {At{-20, 200}, At{0, 200}, At{25, 250}, At{3, 201.0368f}, At{50, 300}, At{125, 150}, At{200, 0}, At{500, 0}})
        EXPECT_NEAR(torque.Evaluate(a.t), a.v, 1e-3f) << a.t;
    const KeyedCurve turn = WheelVehicle{}.turnInputCurve;
    for (const At& a : {At{-1, -1}, At{-0.3f, -0.3f}, At{0.5f, 0.5f}, At{2, 1}})
        EXPECT_NEAR(turn.Evaluate(a.t), a.v, 1e-5f) << a.t;
    EXPECT_EQ(KeyedCurve{}.Evaluate(3), 0);
    EXPECT_EQ(torque.Evaluate(std::nanf("")), 200) << "a NaN input reads the first key, never past the keys";
}

// The clip the manager's source holds after each change of the vehicle's state: the starting clip
// when the handbrake comes off, rolling once it has played out, stopping with the handbrake.
TEST_F(Vehicle, TheEngineSoundStartsRollsWithSpeedAndStopsWithTheHandbrake) {
    auto& source = *car.root()->getComponent<AudioSource>();
    // Taking the wheel played the starting clip; the settling time outlasted it, so it rolls now.
    ASSERT_GT(clipLength("engineStart"), 0.0f);
    ASSERT_LT(clipLength("engineStart"), 40 * kStep);
    std::vector<std::string> played;
    for (const SoundEvent& e : w.engine().audio().events())
        if (e.kind == SoundEvent::Kind::Play && e.object == car.root()->id()) played.push_back(e.clip);
    ASSERT_GE(played.size(), 2u);
    EXPECT_EQ(played[played.size() - 2], "engineStart");
    EXPECT_EQ(played.back(), "engine");
    EXPECT_EQ(source.clip, "engine");
    EXPECT_TRUE(source.isPlaying());
    for (int i = 0; i < 200; ++i) {
        car.body().setVelocity({0, 0, 10});
        w.frames(1, kStep);
    }
    EXPECT_NEAR(source.pitch, 0.7f + 36.0f / 20, 0.05f);
    car.vehicle().Handbrake(true);
    w.frames(1, kStep);
    EXPECT_EQ(source.clip, "engineStop");
    car.vehicle().isPlayer = false;
    car.vehicle().Handbrake(false);
    w.frames(1, kStep);
    EXPECT_FALSE(source.isPlaying());
}

}  // namespace
}  // namespace miasto::test
