// A car body's contact damage: the obstacle-contact flag the car controller reads, and the damage
// and knock-back it deals to what it touches.
#include <gtest/gtest.h>

#include <vector>

#include "platform/framework/DamageOnTouch.h"
#include "platform/framework/Health.h"
#include "platform/framework/TopDownController3D.h"
#include "platform/scene/TestWorld.h"

namespace miasto::test {
namespace {

// Walls, a crate and people are placed into and out of a car body's trigger box, and after each
// move the frames are stepped and DamageOnTouch is read: its contact flag, the object it noted and
// the health it took. bodyScene writes the world, and Contact loads it and lets it settle before a
// test moves anything. The order is to place a thing, step at least one physics step, then check,
// since contacts are found by the step and not by the move.
constexpr float kStep = 0.02f;
// The body's box reaches 2 along z, so a thing waiting at 50 touches nothing until a test brings
// it in.
const Vec3 kAway{0, 0, 50};

json thing(const std::string& id, int layer, Vec3 at = kAway, const std::vector<json>& extra = {}) {
    json components = json::array({{{"type", "BoxCollider"}, {"size", {0.5, 0.5, 0.5}}}});
    // Extra components, such as Health, go after the collider that each thing has.
    for (const json& e : extra) components.push_back(e);
    return {{"id", id}, {"name", id}, {"layer", layer}, {"position", {at.x, at.y, at.z}}, {"components", components}};
}

// The body is a trigger under a kinematic body, as on a car: layer 9 is hurt, 11 is an obstacle,
// 12 is both.
json bodyScene(bool enabled = true) {
    // The enabled argument switches only the damage component; the rigidbody and the trigger stay,
    // so contacts still happen.
    json body = {{"id", "body"},
                 {"name", "Body"},
                 {"layer", 10},
                 {"components",
                  json::array({
                      {{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
                      {{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {2, 1, 4}}},
                      {{"type", "DamageOnTouch"},
                       {"enabled", enabled},
                       {"TargetLayerMask", {9, 12}},
                       {"ObstacleLayerMask", {11, 12}},
                       {"DamageCaused", 10},
                       {"InvincibilityDuration", 0.5}},
                  })}};
    json health = {{"type", "Health"}, {"InitialHealth", 100}, {"MaximumHealth", 100}, {"DestroyOnDeath", false}};
    // The crate's layer, 12, is in both masks, so one touch both hurts it and raises the flag. The
    // walls have no Health, and the pedestrian is no obstacle.
    return {{"name", "Contact"},
            {"objects",
             json::array({body, thing("wallA", 11), thing("wallB", 11), thing("pedestrian", 9, kAway, {health}),
                          thing("crate", 12, kAway, {health})})}};
}

// A loaded scene with a shortcut to the body's damage component. The pointer belongs to the scene
// in w and is good only as long as that object lives.
class Contact {
public:
    explicit Contact(bool enabled = true) : w(bodyScene(enabled)) {
        d = w.comp<DamageOnTouch>("body");
        // Two steps with everything away, so that the first placing is seen as a new contact.
        w.frames(2, kStep);
    }
    // Moves the object at once and runs one frame of 0.02 s, enough for the entering or leaving to
    // be reported before the caller checks.
    void put(const char* id, Vec3 at) {
        w.obj(id)->transform().setPosition(at);
        w.frames(1, kStep);
    }
    int health(const char* id) { return w.comp<Health>(id)->CurrentHealth; }
    TestWorld w;
    DamageOnTouch* d = nullptr;
};

TEST(BodyContactFlag, AnObstacleRaisesItAndAnyLeavingOneDropsIt) {
    Contact c;
    c.put("wallA", {0, 0, 1});
    EXPECT_EQ(c.d->colidering, 1.0f);
    EXPECT_EQ(c.d->uderzony.get(), c.w.obj("wallA"));
    // The second wall comes in on the other side of the centre; both are now inside the box, which
    // spans -2 to 2 on z.
    c.put("wallB", {0, 0, -1});
    c.w.frames(10, kStep);  // stays leave it alone
    EXPECT_EQ(c.d->colidering, 1.0f);
    c.put("wallB", kAway);
    EXPECT_EQ(c.d->colidering, 0.0f);  // although wallA is still inside
    // The noted object is still the first wall, although the second came in later and has left.
    EXPECT_EQ(c.d->uderzony.get(), c.w.obj("wallA"));
}

// The parameter picks the way to vanish: true destroys the wall, false switches it off.
class TouchedGoesAway : public ::testing::TestWithParam<bool> {};

TEST_P(TouchedGoesAway, TheFlagDropsByTheNextFrame) {
    Contact c;
    c.put("wallA", {0, 0, 1});
    ASSERT_EQ(c.d->colidering, 1.0f);
    GameObject* wall = c.w.obj("wallA");
    if (GetParam())
        c.w.scene().destroy(wall);
    else
        wall->setActive(false);
    c.w.frames(1, 1.0f / 120);  // a frame too short for a physics step: the per-frame check does it
    EXPECT_EQ(c.d->colidering, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Ways, TouchedGoesAway, ::testing::Values(false, true),
                         [](const auto& test) { return std::string(test.param ? "Destroyed" : "Deactivated"); });

// The health written into the touched crate, and the flag expected one frame later.
struct Remaining {
    int health;
    float flag;
};

class LastHitHealth : public ::testing::TestWithParam<Remaining> {};

TEST_P(LastHitHealth, OnlyHealthOfExactlyZeroDropsTheFlag) {
    Contact c;
    c.put("crate", {0, 0, 1});  // an obstacle that can be hurt
    ASSERT_EQ(c.d->colidering, 1.0f);
    // One hit of 10 from 100. It shows that the crate was hurt, so its health is the one the flag
    // looks at.
    ASSERT_EQ(c.health("crate"), 90);
    // Health is written straight into the field, without Damage, so no death is played. Zero drops
    // the flag, while -5 and 40 leave it up: the check is for equality, not for zero or less.
    c.w.comp<Health>("crate")->CurrentHealth = GetParam().health;
    c.w.frames(1, kStep);
    EXPECT_EQ(c.d->colidering, GetParam().flag);
}

INSTANTIATE_TEST_SUITE_P(Healths, LastHitHealth,
                         ::testing::Values(Remaining{0, 0.0f}, Remaining{-5, 1.0f}, Remaining{40, 1.0f}));

TEST(BodyContact, ATargetThatIsNoObstacleIsHurtAgainAfterTheInvincibilityButRaisesNoFlag) {
    Contact c;
    c.put("pedestrian", {0, 0, 1});
    EXPECT_EQ(c.d->uderzony.get(), c.w.obj("pedestrian"));
    EXPECT_EQ(c.d->colidering, 0.0f);
    EXPECT_EQ(c.health("pedestrian"), 90);
    c.w.frames(15, kStep);  // 0.3 s inside: still spared
    EXPECT_EQ(c.health("pedestrian"), 90);
    // 35 frames after the hit make 0.7 s, past the 0.5 s of sparing but short of a third hit at 1
    // s, so exactly one more 10 is gone.
    c.w.frames(20, kStep);
    EXPECT_EQ(c.health("pedestrian"), 80);
}

TEST(BodyContact, ASwitchedOffBodyStillNotesTheContactButHurtsNobody) {
    Contact c(false);
    c.put("crate", {0, 0, 1});
    EXPECT_EQ(c.d->colidering, 1.0f);
    EXPECT_EQ(c.d->uderzony.get(), c.w.obj("crate"));
    // 0.8 s inside is longer than the invincibility, so a hit that was merely late would show.
    c.w.frames(40, kStep);
    EXPECT_EQ(c.health("crate"), 100);
}

TEST(BodyContact, AWalkerHitIsKnockedAwayFromTheBody) {
    json scene = bodyScene();
    // At x = 3 with a radius of 0.4 the walker starts clear of the body, whose side is at x = 1.
    // Gravity is off because the scene has no ground to stand on.
    scene["objects"].push_back(
        {{"id", "walker"},
         {"name", "Walker"},
         {"layer", 9},
         {"position", {3, 0, 0}},
         {"components",
          json::array({{{"type", "CharacterController"}, {"height", 1.8}, {"radius", 0.4}, {"center", {0, 0.9, 0}}},
                       {{"type", "TopDownController3D"}, {"GravityActive", false}},
                       {{"type", "Health"}, {"InitialHealth", 100}}})}});
    TestWorld w(scene);
    w.frames(2, kStep);
    // The near side of the walker is now at 1.2 - 0.4 = 0.8, inside the body, while its centre is
    // still outside on the +x side, so the push should go along +x.
    w.obj("walker")->transform().setPosition({1.2f, -0.5f, 0});
    w.frames(1, kStep);
    EXPECT_EQ(w.comp<Health>("walker")->CurrentHealth, 90);
    const Vec3 push = w.comp<TopDownController3D>("walker")->AppliedImpact();
    EXPECT_GT(push.x, 5);  // away from the body, along the ground, a little upwards
    EXPECT_GT(push.y, 0);
    w.frames(30, kStep);
    // 0.6 s later the impact must really have moved the walker, from 1.2 to beyond 2, not just
    // been stored.
    EXPECT_GT(w.obj("walker")->transform().position().x, 2.0f);
}

}  // namespace
}  // namespace miasto::test
