// Paths on the navigation mesh baked from a scene's static colliders.
#include <gtest/gtest.h>

#include "platform/nav/NavSystem.h"
#include "platform/scene/TestWorld.h"

namespace miasto::test {
namespace {

// A floor with a wall across the middle: from one side to the other goes round an end of it.
json yard() {
    json objects = json::array({solidBox("floor", {0, -0.5f, 0}, {40, 1, 40}),
                                solidBox("wall", {0, 1, 0}, {1, 2, 20}),
                                {{"id", "goal"}, {"position", {6, 0, 0}}},
                                // Loose and moving things are not ground: a box on a body is left out.
                                solidBox("crate", {-6, 0.5f, 4}, {1, 1, 1}, {{{"type", "Rigidbody"}}})});
    return {{"name", "Yard"}, {"objects", objects}};
}

TEST(Navigation, APathGoesRoundTheWallFromTheStartOnTheMeshToTheGoal) {
    TestWorld w(yard());
    NavSystem* nav = NavSystem::of(w.scene());
    ASSERT_NE(nav, nullptr);
    std::vector<Vec3> corners;
    ASSERT_TRUE(nav->mesh().findPath({-6, 1, 0}, {6, 0, 0}, corners));
    EXPECT_EQ(nav->status(), NavStatus::Ok);
    ASSERT_GE(corners.size(), 3u);
    EXPECT_NEAR(corners.front().x, -6, 0.1);
    EXPECT_NEAR(corners.front().y, 0, 0.3);  // moved down onto the floor
    EXPECT_NEAR(corners.back().x, 6, 0.1);
    bool roundAnEnd = false;
    for (Vec3 c : corners) roundAnEnd |= std::fabs(c.z) >= 10;
    EXPECT_TRUE(roundAnEnd);

    // The crate's place is open floor on the mesh: a path straight through it.
    ASSERT_TRUE(nav->mesh().findPath({-6, 0, 2}, {-6, 0, 6}, corners));
    EXPECT_EQ(corners.size(), 2u);
    // Off the mesh altogether: no path, no corners.
    EXPECT_FALSE(nav->mesh().findPath({-6, 0, 0}, {90, 0, 90}, corners));
    EXPECT_TRUE(corners.empty());
}

TEST(Navigation, ASceneWithoutStaticCollidersHasNoPaths) {
    TestWorld w({{"name", "Empty"}, {"objects", json::array({{{"id", "a"}}})}});
    std::vector<Vec3> corners;
    EXPECT_FALSE(NavSystem::of(w.scene())->mesh().findPath({0, 0, 0}, {1, 0, 1}, corners));
    EXPECT_EQ(NavSystem::of(w.scene())->status(), NavStatus::NoGeometry);
}

}  // namespace
}  // namespace miasto::test
