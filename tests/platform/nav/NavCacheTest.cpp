// Baking a scene's navigation mesh ahead of time: the bake tool writes the mesh under the name the
// game looks for, the game then loads it instead of baking, and a damaged file is baked again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/RunCommand.h"
#include "platform/nav/NavSystem.h"
#include "platform/scene/TestWorld.h"

namespace miasto::test {
namespace {

// A floor with a wall across the middle, so a path has corners to compare.
json yard() {
    auto box = [](const char* id, Vec3 at, Vec3 size) {
        return json{{"id", id},
                    {"position", {at.x, at.y, at.z}},
                    {"scale", {size.x, size.y, size.z}},
                    {"components", json::array({{{"type", "BoxCollider"}}})}};
    };
    return {{"name", "Yard"},
            {"objects", json::array({box("floor", {0, -0.5f, 0}, {40, 1, 40}), box("wall", {0, 1, 0}, {1, 2, 20})})}};
}

// The cache folder for the engine started inside fn, put back to none afterwards.
template <class F> void withCache(const std::string& dir, F&& fn) {
    NavSystem::cacheDirectory() = dir;
    fn();
    NavSystem::cacheDirectory().clear();
}

std::vector<Vec3> pathRoundTheWall(NavSystem& nav) {
    std::vector<Vec3> corners;
    EXPECT_TRUE(nav.mesh().findPath({-6, 0, 0}, {6, 0, 0}, corners));
    return corners;
}

std::vector<std::filesystem::path> meshFiles(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::directory_iterator(dir)) out.push_back(e.path());
    return out;
}

TEST(NavCache, TheBakeToolWritesTheMeshTheGameThenLoadsInsteadOfBaking) {
    TempDir dir;
    const std::string scene = dir.write("Yard.json", yard());
    const std::string out = dir.file("nav");
    const Result r = run(std::string(MIASTO_BAKE_NAV_EXE) + " '" + scene + "' '" + out + "'");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("baked in"), std::string::npos) << r.output;
    const auto files = meshFiles(out);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].extension(), ".nav");

    std::vector<Vec3> baked, loaded;
    {
        TestWorld fresh(yard());
        baked = pathRoundTheWall(*NavSystem::of(fresh.scene()));
        EXPECT_FALSE(NavSystem::of(fresh.scene())->loadedFromCache());
    }
    withCache(out, [&] {
        TestWorld w(yard());
        NavSystem& nav = *NavSystem::of(w.scene());
        loaded = pathRoundTheWall(nav);
        EXPECT_TRUE(nav.loadedFromCache());
        EXPECT_EQ(nav.status(), NavStatus::Ok);
    });
    ASSERT_EQ(loaded.size(), baked.size());
    for (size_t i = 0; i < baked.size(); ++i) EXPECT_LT(Vec3::distance(loaded[i], baked[i]), 1e-4f);

    // A scene that cannot be read, and one with nothing to walk on.
    EXPECT_EQ(run(std::string(MIASTO_BAKE_NAV_EXE) + " '" + dir.file("Missing.json") + "' '" + out + "'").status, 3);
    const std::string bare = dir.write("Bare.json", json{{"name", "Bare"}, {"objects", json::array({{{"id", "a"}}})}});
    EXPECT_EQ(run(std::string(MIASTO_BAKE_NAV_EXE) + " '" + bare + "' '" + out + "'").status, 1);
}

// A file cut short (a crash while writing, a full disk) or not a mesh at all is never handed to
// the path finder: the game warns, bakes the mesh again and stores it whole.
TEST(NavCache, ADamagedMeshFileIsBakedAgainAndReplaced) {
    TempDir dir;
    const std::string out = dir.file("nav");
    withCache(out, [&] {
        TestWorld w(yard());
        NavSystem::of(w.scene())->mesh();
    });
    const auto files = meshFiles(out);
    ASSERT_EQ(files.size(), 1u);
    const auto whole = std::filesystem::file_size(files[0]);

    for (const char* damage : {"cut", "junk"}) {
        SCOPED_TRACE(damage);
        if (std::string(damage) == "cut") {
            std::filesystem::resize_file(files[0], whole / 2);
        } else {
            std::ofstream(files[0], std::ios::binary | std::ios::trunc) << std::string(whole, 'x');
        }
        withCache(out, [&] {
            TestWorld w(yard());
            NavSystem& nav = *NavSystem::of(w.scene());
            EXPECT_GE(pathRoundTheWall(nav).size(), 3u);
            EXPECT_FALSE(nav.loadedFromCache());
            EXPECT_TRUE(logged("is damaged", LogLevel::Warning));
        });
        EXPECT_EQ(std::filesystem::file_size(files[0]), whole);
    }
}

}  // namespace
}  // namespace miasto::test
