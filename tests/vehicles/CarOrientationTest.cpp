// The direct-mode car orientation: facing the travel direction, the weapon's facing under the aim
// stick, and the relative speeds published to the animator.
#include <gtest/gtest.h>

#include <cmath>

#include "CarScene.h"
#include "platform/anim/Animator.h"
#include "vehicles/CharacterOrientation3DCar.h"

namespace miasto::test {
namespace {

json orientationScene(const char* mode, const char* speed = "Instant") {
    json scene = readJson(fixture("vehicles/Car.json"));
    json& o = componentOf(objectById(scene, "car"), "CharacterOrientation3DCar");
    o["RotationMode"] = mode;
    o["MovementRotationSpeed"] = speed;
    return scene;
}

void drive(TestWorld& w, float x, float z, int frames, float dt = kFrame60) {
    w.engine().input().setAxis("Horizontal", x);
    w.engine().input().setAxis("Vertical", z);
    w.frames(frames, dt);
}

TEST(CarOrientation, TheModelFacesTheTravelAndKeepsFacingItAfterStopping) {
    TestWorld w(orientationScene("MovementDirection"));
    drive(w, 1, 0, 90);
    auto* o = w.comp<CharacterOrientation3DCar>("car");
    expectNear(w.obj("model")->transform().forward(), {1, 0, 0}, 1e-4f);
    expectNear(o->ModelDirection, {1, 0, 0}, 1e-4f);
    EXPECT_NEAR(o->ModelAngles.y, 90, 1e-3f);
    // Straight along the model's forward at top speed.
    Animator* a = w.comp<Animator>("model");
    EXPECT_NEAR(a->GetFloat("RelativeForwardSpeed"), 6, 1e-3f);
    EXPECT_NEAR(a->GetFloat("RelativeLateralSpeed"), 0, 1e-3f);
    EXPECT_NEAR(a->GetFloat("RelativeForwardSpeedNormalized"), 1, 1e-4f);

    drive(w, 0, 0, 120);
    expectNear(w.obj("model")->transform().forward(), {1, 0, 0}, 1e-4f);
    EXPECT_NEAR(a->GetFloat("RelativeForwardSpeed"), 0, 1e-4f);
}

TEST(CarOrientation, WithoutARotationModeNothingTurnsButTheSpeedsArePublished) {
    TestWorld w(orientationScene("None"));
    drive(w, 1, 0, 90);
    expectNear(w.obj("model")->transform().forward(), {0, 0, 1}, 1e-5f);
    Animator* a = w.comp<Animator>("model");
    EXPECT_NEAR(a->GetFloat("RelativeForwardSpeed"), 0, 1e-3f);
    EXPECT_NEAR(a->GetFloat("RelativeLateralSpeed"), 6, 1e-3f);
    EXPECT_NEAR(a->GetFloat("RelativeLateralSpeedNormalized"), 1, 1e-4f);
}

// Smoothing half way between exact opposites gives no direction at all; the model keeps its
// rotation instead of taking a broken one.
TEST(CarOrientation, SmoothTurningThroughAnExactReversalKeepsAValidRotation) {
    TestWorld w(orientationScene("MovementDirection", "Smooth"));
    drive(w, 0, -1, 20, 0.05f);  // 10 per second x 0.05 s: the lerp factor is exactly one half
    const Quat q = w.obj("model")->transform().rotation();
    for (float c : {q.x, q.y, q.z, q.w}) EXPECT_TRUE(std::isfinite(c));
    EXPECT_NEAR(std::abs(Quat::dot(q, Quat::identity())), 1, 1e-5f);
}

class WeaponFacing : public ::testing::TestWithParam<bool> {};

TEST_P(WeaponFacing, TheWeaponTurnsToTheAimOnlyWhileTheAimStickIsUsed) {
    const bool aiming = GetParam();
    json scene = orientationScene("Both");
    json& car = objectById(scene, "car");
    car["components"].push_back({{"type", "CharacterHandleWeapon"}, {"CurrentWeapon", {{"ref", "gun"}}}});
    componentOf(car, "CharacterOrientation3DCar")["WeaponRotatingModel"] = {{"ref", "gun"}};
    car["children"].push_back(
        {{"id", "gun"},
         {"name", "Gun"},
         {"components", {{{"type", "Weapon"}}, {{"type", "WeaponAim"}, {"CurrentAim", {-1, 0, 0}}}}}});
    TestWorld w(scene);
    if (aiming) w.engine().input().setAxis("SecondaryHorizontal", -1);
    drive(w, 0, 1, 60);
    const Vec3 expected = aiming ? Vec3{-1, 0, 0} : Vec3{0, 0, 1};
    expectNear(w.obj("gun")->transform().forward(), expected, 1e-4f);
    // The relative speeds follow the weapon model when there is a weapon: driving +z.
    Animator* a = w.comp<Animator>("model");
    EXPECT_NEAR(a->GetFloat(aiming ? "RelativeLateralSpeed" : "RelativeForwardSpeed"), 6, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Aim, WeaponFacing, ::testing::Values(false, true),
                         [](const auto& test) { return std::string(test.param ? "Aiming" : "StickCentred"); });

}  // namespace
}  // namespace miasto::test
