// Wheel colliders under a car body: resting on the springs, driving, braking and steering through
// the tyres, what the suspension ray sees, and the visible wheel's pose.
#include <gtest/gtest.h>

#include <cmath>

#include "WheelRig.h"
#include "platform/scene/Collider.h"

namespace miasto::test {
namespace {

float totalLoad(TestWorld& w) {
    float load = 0;
    for (WheelCollider* c : wheelsOf(w)) {
        WheelHit hit;
        if (c->GetGroundHit(hit)) load += hit.force;
    }
    return load;
}

struct Load {
    const char* name;
    float mass;
    int axles;
};

class Resting : public ::testing::TestWithParam<Load> {};

// Dropped from 0.3 above its rest, the car settles on its springs and holds still: each wheel
// carries its share of the weight, compressed by that share over the spring rate past the
// spring's rest point.
TEST_P(Resting, SettlesOnTheSpringsAndHoldsStill) {
    const Load& l = GetParam();
    RigOptions o;
    o.mass = l.mass;
    o.axles = l.axles;
    o.drop = 0.3f;
    TestWorld w(rigScene(o));
    auto* rb = w.comp<Rigidbody>("car");
    w.frames(60, kStep);
    float worst = 0;
    for (int i = 0; i < 30; ++i) {
        w.frames(1, kStep);
        worst = std::max({worst, rb->velocity().length(), rb->angularVelocity().length()});
    }
    EXPECT_LT(worst, 0.005f);
    const float share = l.mass * kGravity / float(2 * l.axles);
    for (WheelCollider* c : wheelsOf(w)) {
        WheelHit hit;
        ASSERT_TRUE(c->GetGroundHit(hit)) << c->gameObject().name();
        EXPECT_NEAR(hit.force, share, share * 0.01f) << c->gameObject().name();
        EXPECT_NEAR(0.3f - c->suspensionLength(), 0.15f + share / o.spring, 0.001f) << c->gameObject().name();
    }
    EXPECT_NEAR(totalLoad(w), l.mass * kGravity, l.mass * kGravity * 0.002f);
    EXPECT_EQ(errorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cars, Resting,
                         ::testing::Values(Load{"Light", 1000, 2}, Load{"Heavy", 1500, 2}, Load{"SixAxles", 1250, 6},
                                           Load{"TwentyAxles", 1500, 20}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(WheelCollider, MotorTorqueOnTheRearWheelsDrivesTheCarForward) {
    TestWorld w(rigScene());
    auto* rb = w.comp<Rigidbody>("car");
    w.frames(50, kStep);
    for (const char* id : {"w1L", "w1R"}) w.comp<WheelCollider>(id)->motorTorque = 300;
    w.frames(100, kStep);
    // 600 N·m over a radius of 0.35 pushes 1714 N; the four wheels' own inertia takes a little.
    const float wheelsMass = 4 * w.comp<WheelCollider>("w0L")->inertia() / (0.35f * 0.35f);
    const float expected = 600 / 0.35f / (1250 + wheelsMass) * 2;
    const Vec3 v = rb->velocity();
    EXPECT_NEAR(v.z, expected, expected * 0.03f);
    EXPECT_NEAR(v.x, 0, 0.01f);
    const float rolling = v.z / 0.35f * 60 / (2 * kPi);
    EXPECT_NEAR(w.comp<WheelCollider>("w0L")->rpm, rolling, rolling * 0.02f);
    WheelHit hit;
    ASSERT_TRUE(w.comp<WheelCollider>("w1L")->GetGroundHit(hit));
    EXPECT_LT(hit.forwardSlip, 0);  // a driven wheel turns a little faster than the ground passes
    EXPECT_GT(w.comp<WheelCollider>("w1L")->rpm, rolling);
}

TEST(WheelCollider, LockedBrakesSlideToAStopWithinTheTyresGripAndHoldTheCar) {
    TestWorld w(rigScene());
    auto* rb = w.comp<Rigidbody>("car");
    w.frames(50, kStep);
    rb->setVelocity({0, 0, 15});
    w.frames(5, kStep);
    forEachWheel(w, [](WheelCollider& c) { c.brakeTorque = 3000; });
    const float start = w.obj("car")->transform().position().z;
    for (int i = 0; i < 10; ++i) w.frames(1, kStep);
    WheelHit hit;
    ASSERT_TRUE(w.comp<WheelCollider>("w0L")->GetGroundHit(hit));
    EXPECT_NEAR(w.comp<WheelCollider>("w0L")->rpm, 0, 0.01f);
    EXPECT_NEAR(hit.forwardSlip, 1, 1e-3f);  // locked
    int steps = 10;
    while (rb->velocity().z > 0.01f && steps < 500) {
        w.frames(1, kStep);
        ++steps;
    }
    // Locked tyres slide on the curve's asymptote, half the peak grip; slowing at the end they
    // climb back towards the peak.
    const float distance = w.obj("car")->transform().position().z - start;
    EXPECT_LT(distance, 15 * 15 / (2 * kGravity * 0.5f));
    EXPECT_GT(distance, 15 * 15 / (2 * kGravity * 0.6f));
    w.frames(100, kStep);
    EXPECT_LT(rb->velocity().length(), 0.01f);
    EXPECT_NEAR(w.obj("car")->transform().position().z - start, distance, 0.02f);
}

TEST(WheelCollider, SteeredFrontWheelsTurnTheCarRightAroundTheGeometricRadius) {
    TestWorld w(rigScene());
    auto* rb = w.comp<Rigidbody>("car");
    w.frames(50, kStep);
    for (const char* id : {"w0L", "w0R"}) w.comp<WheelCollider>(id)->steerAngle = 20;
    for (const char* id : {"w1L", "w1R"}) w.comp<WheelCollider>(id)->motorTorque = 60;
    rb->setVelocity({0, 0, 4});
    w.frames(150, kStep);
    const float speed = rb->velocity().length();
    const float yawRate = rb->angularVelocity().y;
    ASSERT_GT(speed, 3);
    EXPECT_GT(yawRate, 0);  // a right turn seen from above
    // A wheelbase of 2.6 at 20 degrees; the tyres' slip angles widen it a little.
    const float geometric = 2.6f / std::tan(20 * kDeg2Rad);
    EXPECT_GT(speed / yawRate, geometric);
    EXPECT_LT(speed / yawRate, geometric * 1.1f);
}

// Weaving at speed with the brakes and motor fighting: the car stays on its wheels and its
// state stays finite.
TEST(WheelCollider, StaysOnItsWheelsWeavingAtSpeed) {
    TestWorld w(rigScene());
    auto* rb = w.comp<Rigidbody>("car");
    w.frames(50, kStep);
    rb->setVelocity({0, 0, 25});
    for (int i = 0; i < 300; ++i) {
        const float steer = 12 * std::sin(float(i) * 0.1f);
        for (const char* id : {"w0L", "w0R"}) w.comp<WheelCollider>(id)->steerAngle = steer;
        for (const char* id : {"w1L", "w1R"}) w.comp<WheelCollider>(id)->motorTorque = 400;
        forEachWheel(w, [&](WheelCollider& c) { c.brakeTorque = (i / 50) % 2 ? 300 : 0; });
        w.frames(1, kStep);
        const Vec3 up = w.obj("car")->transform().up();
        ASSERT_TRUE(std::isfinite(rb->velocity().length()));
        ASSERT_GT(up.y, 0.9f) << "step " << i;
    }
}

struct Seen {
    const char* name;
    std::function<void(RigOptions&)> setUp;
    bool grounded;
};

class SuspensionRay : public ::testing::TestWithParam<Seen> {};

// The ray looks past the car's own colliders, its capsule mover and trigger volumes, and follows
// the layer matrix.
TEST_P(SuspensionRay, SeesOnlyWhatTheWheelCanStandOn) {
    const Seen& s = GetParam();
    RigOptions o;
    s.setUp(o);
    json scene = rigScene(o);
    scene["layers"] = {{"Wheels", 12}};
    scene["physics"]["ignoreLayerCollisions"] = json::array({json::array({"Wheels", 0})});
    TestWorld w(scene);
    w.frames(100, kStep);
    const float share = o.mass * kGravity / 4;
    for (WheelCollider* c : wheelsOf(w)) {
        EXPECT_EQ(c->isGrounded, s.grounded) << c->gameObject().name();
        WheelHit hit;
        if (!c->GetGroundHit(hit)) continue;
        // Standing on the ground itself, compressed by its share of the weight.
        ASSERT_NE(hit.collider, nullptr);
        EXPECT_EQ(hit.collider->gameObject().name(), "Ground");
        EXPECT_NEAR(hit.point.y, 0, 1e-3f);
        EXPECT_NEAR(0.3f - c->suspensionLength(), 0.15f + share / o.spring, 0.002f) << c->gameObject().name();
    }
    if (s.grounded) {
        EXPECT_NEAR(totalLoad(w), o.mass * kGravity, o.mass * kGravity * 0.005f);
    }
    EXPECT_EQ(errorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Around, SuspensionRay,
    ::testing::Values(
        Seen{"GroundTrigger",
             [](RigOptions& o) {
                 o.extraObjects.push_back(
                     {{"id", "zone"},
                      {"name", "Zone"},
                      {"position", {0, 0.15, 0}},
                      {"components",
                       json::array({{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {10, 0.2, 10}}}})}});
             },
             true},
        Seen{"OwnCapsuleMover",
             [](RigOptions& o) {
                 o.extraCarComponents.push_back(
                     {{"type", "CharacterController"}, {"height", 2}, {"radius", 1}, {"center", {0, 1, 0}}});
             },
             true},
        Seen{"OwnTriggerUnderTheWheels",
             [](RigOptions& o) {
                 o.extraCarComponents.push_back({{"type", "BoxCollider"},
                                                 {"isTrigger", true},
                                                 {"size", {2.2, 0.1, 4.4}},
                                                 {"center", {0, 0.25, 0}}});
             },
             true},
        Seen{"OwnSkirtUnderTheWheels",
             [](RigOptions& o) {
                 o.extraCarComponents.push_back(
                     {{"type", "BoxCollider"}, {"size", {2.2, 0.1, 4.4}}, {"center", {0, 0.3, 0}}});
             },
             true},
        Seen{"LayerThatMissesTheGround", [](RigOptions& o) { o.wheelLayer = 12; }, false}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(WheelCollider, AFrozenBodyStaysPutAndADisabledWheelCarriesNothing) {
    json scene = rigScene();
    carComponent(scene, "Rigidbody")["constraints"] = "FreezeAll";
    TestWorld w(scene);
    forEachWheel(w, [](WheelCollider& c) { c.motorTorque = 500; });
    w.frames(50, kStep);
    EXPECT_EQ(positionOf(w.obj("car")), Vec3(0, 0, 0));
    forEachWheel(w, [](WheelCollider& c) {
        EXPECT_TRUE(c.isGrounded);
        EXPECT_EQ(c.rpm, 0);
    });

    w.comp<Rigidbody>("car")->constraints = ConstraintFlags{};
    forEachWheel(w, [](WheelCollider& c) { c.motorTorque = 0; });
    w.comp<WheelCollider>("w0L")->setEnabled(false);
    w.frames(100, kStep);
    auto* off = w.comp<WheelCollider>("w0L");
    WheelHit hit;
    EXPECT_FALSE(off->isGrounded);
    EXPECT_FALSE(off->GetGroundHit(hit));
    // The other three hold the weight; the unsupported corner sags onto the chassis.
    EXPECT_LT(totalLoad(w), 1250 * kGravity);
    EXPECT_GT(totalLoad(w), 1250 * kGravity * 0.5f);
}

// The visible wheel hangs on the suspension under the mount, turns with the steering and rolls
// through as much angle as the car moves over the ground.
TEST(WheelCollider, TheVisibleWheelSitsOnTheSuspensionSteersAndRolls) {
    TestWorld w(rigScene());
    w.frames(60, kStep);
    auto* wheel = w.comp<WheelCollider>("w0L");
    GameObject* model = w.obj("w0LModel");
    const Vec3 mount = w.obj("w0L")->transform().position() + Vec3{0, 0.41f, 0};
    expectNear(positionOf(model), mount - Vec3{0, wheel->suspensionLength(), 0}, 1e-4f);
    EXPECT_NEAR(positionOf(model).y, 0.35f, 0.002f);  // one radius above the ground

    wheel->steerAngle = 25;
    w.comp<Rigidbody>("car")->setVelocity({0, 0, 5});
    w.frames(5, kStep);
    const Vec3 heading = model->transform().right();  // the axle, free of the spin
    EXPECT_NEAR(Vec3::signedAngle(w.obj("car")->transform().right(), heading, Vec3::up()), 25, 0.5f);

    wheel->steerAngle = 0;
    w.frames(1, kStep);
    const Quat before = model->transform().rotation();
    const float z0 = positionOf(w.obj("car")).z;
    w.frames(1, kStep);
    const float moved = positionOf(w.obj("car")).z - z0;
    const Quat after = model->transform().rotation();
    EXPECT_NEAR(Quat::angle(before, after), moved / 0.35f * kRad2Deg, 1.5f);
    // Rolling forward turns the wheel's front downwards.
    EXPECT_LT((after * Vec3::forward()).y, (before * Vec3::forward()).y);
}

}  // namespace
}  // namespace miasto::test
