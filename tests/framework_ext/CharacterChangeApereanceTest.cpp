// The player's model follows the character chosen in the profile.
#include <gtest/gtest.h>

#include "framework_ext/CharacterChangeApereance.h"
#include "platform/scene/TestWorld.h"

namespace miasto::test {
namespace {

const char* const kModels[] = {"male", "female", "robot"};

// The flags come back in the order of kModels, so position 1 is "female" in every expectation
// below.
std::vector<bool> shown(TestWorld& w) {
    std::vector<bool> out;
    for (const char* id : kModels) out.push_back(w.obj(id)->activeSelf());
    return out;
}

// Each pair holds the stored number and the model index expected from it.
class Appearance : public ::testing::TestWithParam<std::pair<int, int>> {};

// The number is stored before the scene loads, so the component finds it there when it starts.
TEST_P(Appearance, ShowsOnlyTheStoredModelAndTheFirstForAnIndexBeyondTheList) {
    auto [stored, index] = GetParam();
    TestWorld w;
    w.store().setInt("NumerPostaci", stored);
    w.loadFile(fixture("framework_ext/Appearance.json"));
    w.frames(1);
    std::vector<bool> expected(3, false);
    expected[index] = true;
    EXPECT_EQ(shown(w), expected);
    EXPECT_EQ(w.comp<CharacterChangeApereance>("player")->postacinumer, index);
}

// With three models, 3 is one past the end and -1 is below the start; both fall back to index 0.
INSTANTIATE_TEST_SUITE_P(Profile, Appearance,
                         ::testing::Values(std::pair{0, 0}, std::pair{1, 1}, std::pair{2, 2}, std::pair{3, 0},
                                           std::pair{-1, 0}));

// No frame runs after the call, so ZmienPostac itself must read the store again and switch the
// models.
TEST(AppearanceChange, ZmienPostacShowsTheNewlySelectedModel) {
    TestWorld w;
    w.loadFile(fixture("framework_ext/Appearance.json"));
    w.frames(1);
    EXPECT_EQ(shown(w), (std::vector<bool>{true, false, false}));
    w.store().setInt("NumerPostaci", 1);
    w.comp<CharacterChangeApereance>("player")->ZmienPostac();
    EXPECT_EQ(shown(w), (std::vector<bool>{false, true, false}));
}

// The destroyed model is the chosen one, index 1. The other two must stay hidden: there is no
// fallback to the first model here.
TEST(AppearanceChange, AModelDestroyedFromTheListIsSkippedWithoutError) {
    TestWorld w;
    w.store().setInt("NumerPostaci", 1);
    w.loadFile(fixture("framework_ext/Appearance.json"));
    w.scene().destroy(w.obj("female"));
    w.frames(2);
    EXPECT_FALSE(w.obj("male")->activeSelf());
    EXPECT_FALSE(w.obj("robot")->activeSelf());
    EXPECT_EQ(errorCount(), 0);
}

}  // namespace
}  // namespace miasto::test
