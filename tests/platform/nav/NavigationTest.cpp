// Paths on the navigation mesh baked from a scene's static colliders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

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

// A query that remembers the last one answers exactly as a fresh query does: through repeats, a new
// start or goal, ends off the mesh, a changed search box and a mesh baked again under it.
TEST(Navigation, ARememberedQueryAnswersAsAFreshOne) {
    auto yardGeometry = [](bool wall) {
        NavGeometry g;
        g.addBox({0, -0.5f, 0}, Quat{}, {20, 0.5f, 20});
        if (wall) g.addBox({0, 1, 0}, Quat{}, {0.5f, 1, 10});
        return g;
    };
    NavMesh mesh;
    ASSERT_EQ(mesh.build(yardGeometry(true)), NavStatus::Ok);
    NavPathMemo memo;
    std::vector<Vec3> fresh, remembered;
    auto same = [&](Vec3 a, Vec3 b, const char* what) {
        SCOPED_TRACE(what);
        const bool f = mesh.findPath(a, b, fresh);
        const bool r = mesh.findPath(a, b, remembered, memo);
        EXPECT_EQ(f, r);
        EXPECT_EQ(fresh.size(), remembered.size());
        for (size_t i = 0; i < std::min(fresh.size(), remembered.size()); ++i)
            EXPECT_EQ(std::memcmp(&fresh[i], &remembered[i], sizeof(Vec3)), 0);
        return f;
    };
    const Vec3 west{-6, 0, 0}, east{6, 0, 0}, north{-6, 0, 8}, off{90, 0, 90};
    EXPECT_TRUE(same(west, east, "first"));
    EXPECT_TRUE(same(west, east, "asked again"));
    EXPECT_TRUE(same(north, east, "new start, same goal"));
    EXPECT_TRUE(same(north, west, "same start, new goal"));
    EXPECT_FALSE(same(off, east, "no start"));
    EXPECT_FALSE(same(off, east, "no start again"));
    EXPECT_TRUE(same(west, east, "back to a known start and goal"));
    EXPECT_FALSE(same(west, off, "no goal"));
    EXPECT_TRUE(same(west, east, "the goal found again"));
    const Vec3 high{6, 3, 0};
    EXPECT_TRUE(same(west, high, "goal above the floor, within the search box"));
    mesh.searchExtents = {2, 1, 2};
    EXPECT_FALSE(same(west, high, "the same goal out of a smaller box"));
    mesh.searchExtents = {2, 4, 2};
    EXPECT_TRUE(same(west, east, "round the wall"));
    const size_t roundTheWall = remembered.size();
    ASSERT_EQ(mesh.build(yardGeometry(false)), NavStatus::Ok);
    EXPECT_TRUE(same(west, east, "the wall gone from the mesh"));
    EXPECT_LT(remembered.size(), roundTheWall);
}

}  // namespace
}  // namespace miasto::test
