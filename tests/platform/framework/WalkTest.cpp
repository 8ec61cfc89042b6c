// Walking on real physics: the stick (or an AI's movement) to velocity, standing still when told
// to, slopes and ledges, riding a platform, and turning to face the way walked.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/framework/Character.h"
#include "platform/framework/CharacterMovement.h"
#include "platform/framework/TopDownController3D.h"
#include "platform/scene/TestWorld.h"

namespace miasto::test {
namespace {

// Fifty of these steps make one second, so a distance covered in 50 frames reads directly as a
// speed.
constexpr float kStep = 0.02f;

// The position is the centre of the box, so its top lies half the height above it: the ground at y
// = -0.5 with height 1 has its top at 0.
json box(const std::string& id, Vec3 at, Vec3 size, Vec3 rot = {}) {
    return {{"id", id},
            {"name", id},
            {"layer", 8},
            {"position", {at.x, at.y, at.z}},
            {"rotation", {rot.x, rot.y, rot.z}},
            {"components", json::array({{{"type", "BoxCollider"}, {"size", {size.x, size.y, size.z}}}})}};
}

// The order of the objects matters, since tests swap the ground by its index 1. The capsule's
// centre at 0.9 is half its height of 1.8, which puts the feet at the object's origin; the walker
// starts 0.1 above the ground and drops onto it.
json walkScene(const char* type = "Player") {
    json walker = {{"id", "walker"},
                   {"name", "PlayerA"},
                   {"layer", 9},
                   {"position", {0, 0.1, 0}},
                   {"components",
                    json::array({
                        {{"type", "Character"}, {"CharacterType", type}},
                        {{"type", "CharacterController"},
                         {"height", 1.8},
                         {"radius", 0.4},
                         {"center", {0, 0.9, 0}},
                         {"stepOffset", 0.3},
                         {"slopeLimit", 45}},
                        {{"type", "TopDownController3D"}, {"Gravity", 30}},
                        {{"type", "CharacterMovement"}, {"WalkSpeed", 4}, {"Acceleration", 0}},
                        {{"type", "CharacterOrientation3D"}, {"RotateToFaceMovementDirectionSpeed", 0}},
                    })}};
    return {{"name", "Walk"},
            {"objects",
             json::array({{{"id", "uiCamera"},
                           {"name", "UiCamera"},
                           {"tag", "UiCamera"},
                           {"components", json::array({{{"type", "InputManager"}}})}},
                          box("ground", {0, -0.5f, 0}, {200, 1, 200}),
                          walker})}};
}

Vec3 at(TestWorld& w) { return w.obj("walker")->transform().position(); }

void stick(TestWorld& w, float x, float y) {
    w.engine().input().setAxis("Horizontal", x);
    w.engine().input().setAxis("Vertical", y);
}

// The velocity is the expected displacement over one second of walking, in world axes: stick x
// goes to x and stick y to z.
struct Deflection {
    const char* name;
    Vec2 stick;
    Vec3 velocity;
};

class Walking : public ::testing::TestWithParam<Deflection> {};

// Half forward gives 0.5 * 4 = 2. The diagonal has length 1.414, is cut back to 1 and so gives 4 /
// 1.414 = 2.828 on each axis rather than 4.
TEST_P(Walking, TheStickWalksAtWalkSpeedTimesItsDeflectionCappedAtOne) {
    const Deflection& d = GetParam();
    TestWorld w(walkScene());
    // Lets the walker finish its initial drop; otherwise the fall would show up in moved.y, which
    // must stay within 0.001.
    w.frames(10, kStep);
    stick(w, d.stick.x, d.stick.y);
    w.frames(2, kStep);  // the stick is read in the frame after it moves
    const Vec3 start = at(w);
    w.frames(50, kStep);
    const Vec3 moved = at(w) - start;
    EXPECT_NEAR(moved.x, d.velocity.x, 0.05f);
    EXPECT_NEAR(moved.z, d.velocity.z, 0.05f);
    EXPECT_NEAR(moved.y, 0, 1e-3f);
    EXPECT_TRUE(w.comp<TopDownController3D>("walker")->Grounded);
    EXPECT_EQ(w.comp<Character>("walker")->MovementState, MovementStates::Walking);
}

INSTANTIATE_TEST_SUITE_P(Sticks, Walking,
                         ::testing::Values(Deflection{"Right", {1, 0}, {4, 0, 0}},
                                           Deflection{"HalfForward", {0, 0.5f}, {0, 0, 2}},
                                           Deflection{"Diagonal", {1, 1}, {2.828f, 0, 2.828f}},
                                           Deflection{"Back", {0, -1}, {0, 0, -4}}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Walking, AForbiddenWalkerStandsStillAndAnAiWalksWhereItIsTold) {
    TestWorld player(walkScene());
    player.frames(5, kStep);
    player.comp<CharacterMovement>("walker")->MovementForbidden = true;
    stick(player, 1, 0);
    player.frames(30, kStep);
    EXPECT_NEAR(at(player).x, 0, 1e-4f);
    EXPECT_EQ(player.comp<TopDownController3D>("walker")->CurrentMovement, Vec3{});

    TestWorld ai(walkScene("AI"));
    stick(ai, 1, 0);  // not its stick
    // Set once and held for the whole run: 51 steps at speed 4 cover at most 4.08, and the bound
    // of 3.5 leaves room for the start. The stick pushed sideways must leave x at 0.
    ai.comp<CharacterMovement>("walker")->SetMovement({0, 1});
    ai.frames(51, kStep);
    EXPECT_NEAR(at(ai).x, 0, 1e-4f);
    EXPECT_GT(at(ai).z, 3.5f);
}

// The walker's slopeLimit is 45 degrees, so the two cases lie well to either side of it.
struct Ramp {
    const char* name;
    float degrees;
    bool climbs;
};

class Slopes : public ::testing::TestWithParam<Ramp> {};

TEST_P(Slopes, AWalkerClimbsGentleSlopesAndIsStoppedBySteepOnes) {
    const Ramp& r = GetParam();
    json scene = walkScene();
    // A ramp rising towards +x from x = 2.
    const float len = 10, rad = r.degrees * kDeg2Rad;
    // The box is placed by its centre, so half its length is added along the slope and half its
    // thickness taken off the height, which brings the low edge of the top face to y = 0. At 20
    // degrees the centre is at about (6.70, 1.24).
    scene["objects"].push_back(box("ramp",
                                   {2 + std::cos(rad) * len / 2, std::sin(rad) * len / 2 - 0.5f * std::cos(rad), 0},
                                   {len, 1, 6}, {0, 0, r.degrees}));
    TestWorld w(scene);
    w.frames(10, kStep);
    stick(w, 1, 0);
    // Two seconds, up to 8 units on the flat: enough to reach the ramp and climb past 1.5, or to
    // push against the steep one for most of the time.
    w.frames(100, kStep);
    if (r.climbs) {
        EXPECT_GT(at(w).y, 1.5f);
    } else {
        EXPECT_LT(at(w).y, 0.5f);
        EXPECT_LT(at(w).x, 2.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Ramps, Slopes, ::testing::Values(Ramp{"Gentle", 20, true}, Ramp{"Steep", 60, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Walking, OffALedgeTheWalkerFallsAndLands) {
    json scene = walkScene();
    // Lowers the ground so that its top is at -10. The ledge added next has its top at 0 and
    // reaches to x = 2, so the walker starts on it and walks off its edge.
    scene["objects"][1] = box("ground", {0, -10.5f, 0}, {200, 1, 200});
    scene["objects"].push_back(box("ledge", {0, -0.5f, 0}, {4, 1, 4}));
    TestWorld w(scene);
    auto* c = w.comp<TopDownController3D>("walker");
    w.frames(10, kStep);
    ASSERT_TRUE(c->Grounded);
    stick(w, 1, 0);
    bool fell = false;
    for (int i = 0; i < 100; ++i) {
        w.frames(1, kStep);
        // Remembers whether the walker was in the air in any frame. Being grounded at the end
        // would also be true of one that had not left the ledge.
        fell |= !c->Grounded;
        EXPECT_GE(c->Velocity.y, -c->MaximumFallSpeed - 1e-3f);
    }
    EXPECT_TRUE(fell);
    EXPECT_TRUE(c->Grounded);
    // The walker comes to rest 0.08 above the ground's top at -10, not exactly on it.
    EXPECT_NEAR(at(w).y, -10 + 0.08f, 0.02f);
    EXPECT_EQ(w.comp<Character>("walker")->MovementState, MovementStates::Walking);
}

TEST(Walking, AWalkerStandingOnAMovingPlatformRidesIt) {
    json scene = walkScene();
    json platform = box("platform", {0, -0.25f, 0}, {6, 0.5f, 6});
    platform["components"].push_back({{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}});
    platform["components"].push_back(
        {{"type", "MovingPlatform3D"}, {"Travel", {0, 0, 20}}, {"Speed", 3}, {"WaitAtEnds", 0}});
    // The platform takes the place of the ground, with its top also at 0. The real ground is moved
    // far below, so a walker that slipped off would not still be at platform height.
    scene["objects"][1] = platform;
    scene["objects"].push_back(box("ground", {0, -10, 0}, {200, 1, 200}));
    TestWorld w(scene);
    w.frames(10, kStep);
    // Both starting points are taken after the settling frames, as the platform is already moving
    // by then.
    const float start = at(w).z, platformStart = w.obj("platform")->transform().position().z;
    w.frames(50, kStep);
    const float carried = w.obj("platform")->transform().position().z - platformStart;
    // Speed 3 for one second, well short of the 20 units of travel, so it has not turned back.
    // This has to hold first: with a platform standing still, the comparison below would pass
    // without any riding.
    ASSERT_NEAR(carried, 3, 0.1f);
    EXPECT_NEAR(at(w).z - start, carried, 0.1f);
    EXPECT_TRUE(w.comp<TopDownController3D>("walker")->Grounded);
}

TEST(Walking, TheWalkerFacesTheWayItWalksAndKeepsFacingItWhenItStops) {
    TestWorld w(walkScene());
    stick(w, -1, 0);
    w.frames(20, kStep);
    const Vec3 f = w.obj("walker")->transform().forward();
    EXPECT_NEAR(f.x, -1, 1e-4f);
    EXPECT_NEAR(f.z, 0, 1e-4f);
    // Letting go of the stick leaves no direction to face; the last one has to remain instead of
    // snapping back to a default.
    stick(w, 0, 0);
    w.frames(20, kStep);
    EXPECT_NEAR(w.obj("walker")->transform().forward().x, -1, 1e-4f);
}

}  // namespace
}  // namespace miasto::test
