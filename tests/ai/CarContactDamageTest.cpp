// A car's contact-damage zone: pedestrians are hurt every physics step they stay (as their
// invincibility allows) and never pushed, touched cars are knocked away from the owner unless
// invulnerable, and the zone measures its own motion backwards.
#include <gtest/gtest.h>

#include "ai/DamageOnTouchCar.h"
#include "platform/framework/Health.h"
#include "platform/scene/TestWorld.h"
#include "vehicles/TopDownController3DCar.h"

namespace miasto::test {
namespace {

// Puts a kinematic trigger box at the origin of a small world, with a pedestrian and a car parked
// well outside it, and checks what contact does. The contact tests let two frames pass, set one
// object's position inside the box, run more frames and read its health, the impact and the zone's
// fields. The last test moves the box itself and reads its velocity. Each world is built afresh,
// so no invincibility carries over.
constexpr float kStep = 0.02f;
const Vec3 kAway{0, 0, 60};

json health() {
    return {{"type", "Health"}, {"InitialHealth", 100}, {"MaximumHealth", 100}, {"DestroyOnDeath", false}};
}

// The walker has health but no controller, so there is nothing to push; the car has both. The
// bodies are kinematic without gravity and stay where a test puts them.
json zoneScene() {
    return {{"name", "Ram"},
            {"objects",
             json::array({
                 {{"id", "zone"},
                  {"layer", 10},
                  {"components",
                   json::array(
                       {{{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
                        {{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {2, 1, 4}}},
                        {{"type", "DamageOnTouchCar"}, {"TargetLayerMask", {9, 10}}, {"auto", {{"ref", "zone"}}}}})}},
                 {{"id", "walker"},
                  {"layer", 9},
                  {"position", {kAway.x, kAway.y, kAway.z}},
                  {"components", json::array({{{"type", "BoxCollider"}, {"size", {0.5, 1.8, 0.5}}}, health()})}},
                 {{"id", "car"},
                  {"layer", 10},
                  {"position", {-30, 0, 0}},
                  {"components",
                   json::array({{{"type", "CharacterController"}, {"height", 2}, {"radius", 1}, {"center", {0, 1, 0}}},
                                {{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
                                {{"type", "TopDownController3DCar"}, {"GravityActive", false}},
                                health()})}},
             })}};
}

TEST(CarContactDamage, APedestrianIsHurtAsOftenAsItsInvincibilityAllowsAndNeverPushed) {
    TestWorld w(zoneScene());
    w.frames(2, kStep);
    w.obj("walker")->transform().setPosition({0.5f, 0, 0.5f});
    w.frames(45, kStep);  // 0.9 s inside: a hit at once and one after the 0.5 s window
    // A hit takes 10, so two leave 100 - 2 * 10 = 80; a third would need a full second inside.
    EXPECT_EQ(w.comp<Health>("walker")->CurrentHealth, 80);
    EXPECT_EQ(w.comp<DamageOnTouchCar>("zone")->uderzony.get(), w.obj("walker"));
    EXPECT_EQ(w.comp<DamageOnTouchCar>("zone")->_colliderTopDownController.get(), nullptr);
}

TEST(CarContactDamage, ATouchedCarIsKnockedAwayFromTheOwnerUnlessInvulnerable) {
    for (bool invulnerable : {false, true}) {
        TestWorld w(zoneScene());
        auto* car = w.comp<TopDownController3DCar>("car");
        w.comp<Health>("car")->Invulnerable = invulnerable;
        w.frames(2, kStep);
        // The car's controller is a ball of radius 1 around (1.5, 1, 0). The box's nearest point
        // is (1, 0.5, 0), about 0.71 away, so they overlap.
        w.obj("car")->transform().setPosition({1.5f, 0, 0});
        w.frames(2, kStep);
        auto* zone = w.comp<DamageOnTouchCar>("zone");
        // The touch is recorded for an invulnerable car too, so the zero impact below cannot come
        // from a missed contact.
        ASSERT_EQ(zone->uderzony.get(), w.obj("car")) << invulnerable;
        EXPECT_EQ(zone->Owner.get(), invulnerable ? nullptr : w.obj("zone"));
        if (invulnerable) {
            EXPECT_EQ(car->AppliedImpact().length(), 0.0f);
            EXPECT_EQ(w.comp<Health>("car")->CurrentHealth, 100);
        } else {
            // (10, 10, 0) turned to point from the zone to the car: along +x, same length.
            EXPECT_NEAR(zone->_knockbackForce.x, std::sqrt(200.0f), 0.05f);
            EXPECT_NEAR(zone->_knockbackForce.z, 0, 0.05f);
            EXPECT_GT(car->AppliedImpact().x, 0.0f);
            EXPECT_EQ(w.comp<Health>("car")->CurrentHealth, 90);
        }
    }
}

TEST(CarContactDamage, TheZoneMeasuresItsMotionBackwards) {
    TestWorld w(zoneScene());
    auto* zone = w.comp<DamageOnTouchCar>("zone");
    w.frames(3);
    EXPECT_EQ(zone->_velocity.length(), 0.0f);
    for (int i = 0; i < 3; ++i) {
        w.obj("zone")->transform().setPosition(w.obj("zone")->transform().position() + Vec3{5 * kFrame60, 0, 0});
        w.frames(1);
    }
    // Old position minus new, over the frame time: a move of +5 units a second reads as -5.
    EXPECT_NEAR(zone->_velocity.x, -5, 1e-3);
}

}  // namespace
}  // namespace miasto::test
