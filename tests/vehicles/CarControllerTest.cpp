// The hover car's controller on real physics: the obstacle flag against player and AI drivers,
// the velocity it reports, falling, sliding, platforms, knock-back and guarded teleports.
#include <gtest/gtest.h>

#include "CarScene.h"
#include "platform/framework/AIBrain.h"
#include "platform/framework/DamageOnTouch.h"
#include "platform/framework/MovingPlatform3D.h"
#include "vehicles/CharacterCarMovement.h"
#include "vehicles/TopDownController3DCar.h"

namespace miasto::test {
namespace {

constexpr float kStep = 0.02f;  // one physics step per frame keeps the arithmetic exact

// The bare car with its driving and orientation abilities off: a test asks for movement itself
// and the body keeps its place.
json controllerScene() {
    json scene = readJson(fixture("vehicles/Car.json"));
    componentOf(objectById(scene, "car"), "CharacterCarMovement")["enabled"] = false;
    componentOf(objectById(scene, "car"), "CharacterOrientation3DCar")["enabled"] = false;
    return scene;
}

json box(const std::string& id, Vec3 at, Vec3 size, int layer) {
    return {{"id", id},
            {"name", id},
            {"layer", layer},
            {"position", {at.x, at.y, at.z}},
            {"components", json::array({{{"type", "BoxCollider"}, {"size", {size.x, size.y, size.z}}}})}};
}

struct Driver {
    const char* name;
    bool brain;
    bool brainEnabled;
    Vec3 request;  // the post stands behind the car, towards -z
    bool keepsMoving;
};

class ObstacleContact : public ::testing::TestWithParam<Driver> {};

// While the body touches an obstacle a player's car gets no velocity towards it, but backs away
// or moves along it; an enabled AI brain drives on whatever the flag says.
TEST_P(ObstacleContact, OnlyRequestsIntoTheObstacleAreThrownAwayAndOnlyForThePlayer) {
    const Driver& d = GetParam();
    json scene = controllerScene();
    // A post on the obstacle layer inside the body's volume but clear of the capsule, behind it.
    scene["objects"].push_back(box("post", {0, 0.5f, -1.8f}, {0.3f, 1, 0.3f}, 11));
    if (d.brain) objectById(scene, "car")["components"].push_back({{"type", "AIBrain"}, {"enabled", d.brainEnabled}});
    TestWorld w(scene);
    auto* car = w.comp<TopDownController3DCar>("car");
    w.frames(5, kStep);
    ASSERT_EQ(w.comp<DamageOnTouch>("body")->colidering, 1.0f);
    EXPECT_EQ(car->coliduje, 1.0f);

    const Vec3 start = positionOf(w.obj("car"));
    for (int i = 0; i < 10; ++i) {
        car->SetMovement(d.request);
        w.frames(1, kStep);
    }
    const Vec3 moved = positionOf(w.obj("car")) - start;
    if (d.keepsMoving) {
        EXPECT_GT(Vec3::dot(moved, d.request.normalized()), 0.1f);
    } else {
        EXPECT_EQ(moved.x, 0.0f);
        EXPECT_EQ(moved.z, 0.0f);
        EXPECT_EQ(car->Velocity.x, 0.0f);
        EXPECT_EQ(car->Velocity.z, 0.0f);
    }
    EXPECT_EQ(errorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Drivers, ObstacleContact,
                         ::testing::Values(Driver{"PlayerInto", false, false, {0, 0, -3}, false},
                                           Driver{"PlayerIntoAtAnAngle", false, false, {2, 0, -3}, false},
                                           Driver{"DisabledBrainInto", true, false, {0, 0, -3}, false},
                                           Driver{"PlayerAway", false, false, {0, 0, 3}, true},
                                           Driver{"PlayerAlong", false, false, {3, 0, 0}, true},
                                           Driver{"EnabledBrainInto", true, true, {0, 0, -3}, true},
                                           Driver{"EnabledBrainAlong", true, true, {3, 0, 0}, true}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(CarController, TheFlagDropsWhenTheObstacleLeavesAndTheCarDrivesAgain) {
    json scene = controllerScene();
    scene["objects"].push_back(box("post", {0, 0.5f, -1.8f}, {0.3f, 1, 0.3f}, 11));
    TestWorld w(scene);
    auto* car = w.comp<TopDownController3DCar>("car");
    w.frames(3, kStep);
    ASSERT_EQ(car->coliduje, 1.0f);
    w.obj("post")->transform().setPosition({0, 0.5f, -30});
    w.frames(2, kStep);
    EXPECT_EQ(car->coliduje, 0.0f);
    for (int i = 0; i < 25; ++i) {
        car->SetMovement({0, 0, 4});
        w.frames(1, kStep);
    }
    EXPECT_GT(positionOf(w.obj("car")).z, 1.5f);
}

TEST(CarController, FallsNoFasterThanTheCapAndLandsOnce) {
    json scene = controllerScene();
    objectById(scene, "car")["position"] = {0, 30, 0};
    TestWorld w(scene);
    auto* car = w.comp<TopDownController3DCar>("car");
    float lowest = 0;
    int landings = 0;
    float lastY = 30;
    for (int i = 0; i < 150; ++i) {
        w.frames(1, kStep);
        lowest = std::min(lowest, car->Velocity.y);
        const float y = positionOf(w.obj("car")).y;
        EXPECT_LE(lastY - y, car->MaximumFallSpeed * kStep + 1e-3f);
        lastY = y;
        landings += car->JustGotGrounded;
    }
    EXPECT_NEAR(lowest, -car->MaximumFallSpeed, 1e-3f);
    EXPECT_TRUE(car->Grounded);
    EXPECT_EQ(landings, 1);
    EXPECT_NEAR(positionOf(w.obj("car")).y, 0.05f, 0.02f);  // the mover's skin above the ground
}

struct OnPlatform {
    const char* name;
    Vec3 request;
    Vec3 reportedVelocity;  // horizontal part
};

class PlatformRide : public ::testing::TestWithParam<OnPlatform> {};

// The platform moves +x at 2 units/s under the car. The car rides it, but reports only as much
// of its own request as it achieved, never more and never backwards.
TEST_P(PlatformRide, TheCarRidesAndReportsAtMostItsOwnRequest) {
    const OnPlatform& c = GetParam();
    json scene = controllerScene();
    json platform = box("platform", {0, -0.25f, 0}, {12, 0.5f, 12}, 8);
    platform["components"].push_back({{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}});
    platform["components"].push_back(
        {{"type", "MovingPlatform3D"}, {"Travel", {40, 0, 0}}, {"Speed", 2}, {"WaitAtEnds", 0}});
    scene["objects"].insert(scene["objects"].begin() + 1, platform);  // before the car: it moves first in a step
    objectById(scene, "ground")["position"] = {0, -5, 0};
    TestWorld w(scene);
    auto* car = w.comp<TopDownController3DCar>("car");
    w.frames(10, kStep);
    const Vec3 carStart = positionOf(w.obj("car"));
    const Vec3 platformStart = positionOf(w.obj("platform"));
    for (int i = 0; i < 50; ++i) {
        car->SetMovement(c.request);
        w.frames(1, kStep);
        EXPECT_NEAR(car->Velocity.x, c.reportedVelocity.x, 1e-4f);
        EXPECT_NEAR(car->Velocity.z, c.reportedVelocity.z, 1e-4f);
    }
    const Vec3 carried = positionOf(w.obj("platform")) - platformStart;
    const Vec3 moved = positionOf(w.obj("car")) - carStart;
    EXPECT_NEAR(carried.x, 2.0f, 0.05f);
    expectNear(moved, carried + c.request * 1.0f, 0.08f);
    EXPECT_EQ(car->FollowedPlatform(), w.obj("platform"));
}

INSTANTIATE_TEST_SUITE_P(Requests, PlatformRide,
                         ::testing::Values(OnPlatform{"Standing", {0, 0, 0}, {0, 0, 0}},
                                           OnPlatform{"WithThePlatform", {1, 0, 0}, {1, 0, 0}},
                                           OnPlatform{"AgainstThePlatform", {-1, 0, 0}, {0, 0, 0}},
                                           OnPlatform{"Across", {0, 0, 1}, {0, 0, 1}}),
                         [](const auto& test) { return std::string(test.param.name); });

// On a turntable centred at the world origin the car must follow the ground under it round the
// circle and turn with it, not follow the motion of the origin (which stays still).
TEST(CarController, ACarOnATurntableTravelsRoundWithIt) {
    json scene = controllerScene();
    json table = box("turntable", {0, -0.25f, 0}, {30, 0.5f, 30}, 8);
    table["components"].push_back({{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}});
    table["components"].push_back({{"type", "MovingPlatform3D"}, {"Speed", 0}, {"SpinSpeed", 45}});
    scene["objects"].insert(scene["objects"].begin() + 1, table);
    objectById(scene, "ground")["position"] = {0, -5, 0};
    objectById(scene, "car")["position"] = {0, 0, 8};
    TestWorld w(scene);
    w.frames(10, kStep);
    const float startYaw = w.obj("car")->transform().eulerAngles().y;
    const float startAngle = w.obj("turntable")->transform().eulerAngles().y;
    w.frames(100, kStep);  // two seconds: another 90 degrees
    const float turned = mathf::deltaAngle(startAngle, w.obj("turntable")->transform().eulerAngles().y);
    ASSERT_NEAR(turned, 90, 0.5f);
    const Vec3 at = positionOf(w.obj("car"));
    const float radius = std::sqrt(at.x * at.x + at.z * at.z);
    EXPECT_NEAR(radius, 8, 0.15f);
    // Where the point 8 units out along the table's start angle has gone.
    const Quat spun = Quat::angleAxis(startAngle + turned, Vec3::up());
    expectNear({at.x, 0, at.z}, spun * Vec3{0, 0, 8}, 0.2f);
    EXPECT_NEAR(mathf::deltaAngle(startYaw, w.obj("car")->transform().eulerAngles().y), turned, 1.0f);
}

struct Slope {
    const char* name;
    float degrees;
    bool slides;
};

class SlopeTest : public ::testing::TestWithParam<Slope> {};

TEST_P(SlopeTest, ACarStandsOnGentleGroundAndSlidesOffGroundTooSteep) {
    const Slope& s = GetParam();
    json scene = controllerScene();
    // A wide ramp rising towards +z, the car resting on it near its middle.
    json ramp = box("ramp", {0, 0, 0}, {30, 1, 40}, 8);
    ramp["rotation"] = {-s.degrees, 0, 0};
    scene["objects"].push_back(ramp);
    objectById(scene, "ground")["position"] = {0, -30, 0};
    const float rise = std::tan(s.degrees * kDeg2Rad) * 4.0f;
    objectById(scene, "car")["position"] = {0, 0.5f / std::cos(s.degrees * kDeg2Rad) + rise + 0.2f, 4};
    TestWorld w(scene);
    auto* car = w.comp<TopDownController3DCar>("car");
    w.frames(10, kStep);
    const Vec3 start = positionOf(w.obj("car"));
    w.frames(50, kStep);
    const Vec3 end = positionOf(w.obj("car"));
    EXPECT_EQ(car->IsSliding(), s.slides);
    if (s.slides) {
        EXPECT_LT(end.z, start.z - 2.0f);
        EXPECT_LT(end.y, start.y - 0.5f);
    } else {
        EXPECT_NEAR(end.z, start.z, 0.05f);
    }
}

INSTANTIATE_TEST_SUITE_P(Slopes, SlopeTest, ::testing::Values(Slope{"Gentle", 15, false}, Slope{"TooSteep", 40, true}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(CarController, SetMovementScalesTheInputDirectionBySquaredLengthUpToOne) {
    TestWorld w(controllerScene());
    auto* car = w.comp<TopDownController3DCar>("car");
    const std::pair<Vec3, float> cases[] = {
        {{0.5f, 0, 0}, 0.25f}, {{0, 0, 3}, 1.0f}, {{0, 0, 0}, 0.0f}, {{0.6f, 0, 0.8f}, 1.0f}};
    for (auto [movement, length] : cases) {
        car->SetMovement(movement);
        EXPECT_FLOAT_EQ(car->InputMoveDirection.length(), length);
        EXPECT_EQ(car->CurrentMovement, movement);
    }
}

TEST(CarController, ImpactsPointUpwardsAndOnlyStrongOnesMoveTheCar) {
    TestWorld w(controllerScene());
    auto* car = w.comp<TopDownController3DCar>("car");
    w.frames(5, kStep);
    car->Impact({1, -1, 0}, 0.15f);
    EXPECT_GT(car->AppliedImpact().y, 0);
    const Vec3 before = positionOf(w.obj("car"));
    const float weak = car->AppliedImpact().length();
    w.frames(1, kStep);
    EXPECT_EQ(positionOf(w.obj("car")).x, before.x);
    EXPECT_NEAR(car->AppliedImpact().length(), weak * (1 - car->ImpactFalloff * kStep), 1e-5f);

    car->Impact({1, 0, 0}, 10);
    w.frames(10, kStep);
    EXPECT_GT(positionOf(w.obj("car")).x, before.x + 0.5f);
}

class Paused : public ::testing::TestWithParam<const char*> {};

// A paused game (time scale 0) runs frames of no length: nothing may divide by them.
TEST_P(Paused, APausedFrameKeepsTheMeasuredSpeedAndVelocity) {
    json scene = controllerScene();
    componentOf(objectById(scene, "car"), "TopDownController3DCar")["UpdateMode"] = GetParam();
    TestWorld w(scene);
    auto* car = w.comp<TopDownController3DCar>("car");
    for (int i = 0; i < 30; ++i) {
        car->SetMovement({0, 0, 5});
        w.frames(1, kStep);
    }
    const Vec3 speed = car->Speed, velocity = car->Velocity, at = positionOf(w.obj("car"));
    ASSERT_NEAR(speed.z, 5, 0.01f);
    w.engine().time().timeScale = 0;
    w.frames(5, kStep);
    EXPECT_EQ(car->Speed, speed);
    EXPECT_EQ(car->Velocity, velocity);
    EXPECT_EQ(positionOf(w.obj("car")), at);
}

INSTANTIATE_TEST_SUITE_P(Modes, Paused, ::testing::Values("EveryPhysicsStep", "EveryFrame"));

TEST(CarController, MovePositionTeleportsOnlyWhenTheWayIsFree) {
    json scene = controllerScene();
    scene["objects"].push_back(box("wall", {0, 1, 6}, {10, 2, 0.5f}, 0));
    TestWorld w(scene);
    auto* car = w.comp<TopDownController3DCar>("car");
    w.frames(5, kStep);
    const Vec3 start = positionOf(w.obj("car"));
    car->MovePosition(start + Vec3{0, 0, 10});  // through the wall
    EXPECT_EQ(positionOf(w.obj("car")), start);
    EXPECT_FLOAT_EQ(car->_movePositionDistance, 10);
    car->MovePosition(start + Vec3{-4, 0, 0});  // along it
    EXPECT_EQ(positionOf(w.obj("car")), start + Vec3(-4, 0, 0));
}

}  // namespace
}  // namespace miasto::test
