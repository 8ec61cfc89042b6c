// The path follower that walks a character along the navigation mesh's paths, and the brain's
// action that keeps it going toward a target.
#include <gtest/gtest.h>

#include <vector>

#include "ai/AIActionPathfinderToTargetAway3D.h"
#include "ai/CharacterPathfinderAway3D.h"
#include "platform/framework/AIBrain.h"
#include "platform/scene/TestWorld.h"

namespace miasto::test {
namespace {

json walker(Vec3 at) {
    return {{"id", "walker"},
            {"name", "Walker"},
            {"position", {at.x, at.y, at.z}},
            {"components",
             json::array({
                 {{"type", "Character"}, {"CharacterType", "AI"}},
                 {{"type", "CharacterController"}, {"height", 1.8}, {"radius", 0.4}, {"center", {0, 0.9, 0}}},
                 {{"type", "TopDownController3D"}, {"Gravity", 30}},
                 {{"type", "CharacterMovement"}, {"WalkSpeed", 5}},
                 {{"type", "CharacterPathfinderAway3D"}},
             })}};
}

// A floor with a wall across the middle: from one side to the other goes round an end of it.
json yard(const std::vector<json>& more = {}) {
    json objects = json::array({solidBox("floor", {0, -0.5f, 0}, {40, 1, 40}),
                                solidBox("wall", {0, 1, 0}, {1, 2, 20}),
                                {{"id", "goal"}, {"position", {6, 0, 0}}},
                                // Loose and moving things are not ground: a box on a body is left out.
                                solidBox("crate", {-6, 0.5f, 4}, {1, 1, 1}, {{{"type", "Rigidbody"}}})});
    for (const json& o : more) objects.push_back(o);
    return {{"name", "Yard"}, {"objects", objects}};
}

TEST(PathFollower, WalksTheCornersToTheGoalAndStops) {
    TestWorld w(yard({walker({-6, 0, 0})}));
    auto* p = w.comp<CharacterPathfinderAway3D>("walker");
    w.frames(2);
    p->SetNewDestination(w.obj("goal"));
    EXPECT_EQ(p->NextWaypointIndex, 1);
    const size_t corners = p->Waypoints.size();
    for (int i = 0; i < 60 * 12 && p->NextWaypointIndex != -1; ++i) {
        w.frames(1);
        const Vec3 at = w.obj("walker")->transform().position();
        ASSERT_FALSE(std::fabs(at.x) < 0.5f && std::fabs(at.z) < 10)
            << "walked into the wall at " << at.x << ", " << at.z;
    }
    EXPECT_EQ(p->NextWaypointIndex, -1);
    EXPECT_EQ(p->Waypoints.size(), corners);
    EXPECT_LT(Vec3::distance(w.obj("walker")->transform().position(), {6, 0, 0}), 1.5f);
    w.frames(30);
    EXPECT_LT(Vec3::distance(w.obj("walker")->transform().position(), {6, 0, 0}), 1.5f);  // and stays
}

TEST(PathFollower, APathOfOneCornerEndsAtOnceAndTheCharacterNeverMoves) {
    TestWorld w(yard({walker({6, 0, 0})}));
    auto* p = w.comp<CharacterPathfinderAway3D>("walker");
    w.frames(2);
    p->SetNewDestination(w.obj("goal"));
    ASSERT_EQ(p->Waypoints.size(), 1u);
    EXPECT_EQ(p->NextWaypointIndex, 0);
    const Vec3 before = w.obj("walker")->transform().position();
    w.frames(1);
    EXPECT_EQ(p->NextWaypointIndex, -1);
    w.frames(20);
    EXPECT_LT(Vec3::distance(before, w.obj("walker")->transform().position()), 0.01f);
}

TEST(PathFollower, TheBrainsActionAsksForANewPathEveryFrameAndDropsTheTargetWithoutOne) {
    json v = walker({-6, 0, 0});
    v["components"].push_back({{"type", "AIActionPathfinderToTargetAway3D"}});
    v["components"].push_back({{"type", "AIBrain"},
                               {"Target", {{"ref", "goal"}}},
                               {"States", {{{"Name", "Go"}, {"Actions", {{{"ref", "walker"}}}}}}}});
    TestWorld w(yard({v}));
    auto* p = w.comp<CharacterPathfinderAway3D>("walker");
    w.frames(30);
    EXPECT_EQ(p->Target.get(), w.obj("goal"));
    EXPECT_GE(p->NextWaypointIndex, 1);  // recomputed from where it stands, so never finished mid-way
    w.comp<AIBrain>("walker")->Target = nullptr;
    w.frames(1);
    EXPECT_EQ(p->Target.get(), nullptr);
}

}  // namespace
}  // namespace miasto::test
