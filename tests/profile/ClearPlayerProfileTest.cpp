// Resetting the player profile when the reset object starts.
#include <gtest/gtest.h>

#include <map>

#include "platform/scene/TestWorld.h"

namespace miasto::test {
namespace {

// Seeds four stored keys, loads a world whose single object carries a ClearPlayerProfile
// component, runs three frames and compares the whole store with the map in the case. Each flag
// can act alone, and with every flag off the seeded values must survive.
struct ResetCase {
    bool clear, social, cash;
    std::map<std::string, int32_t> after;
};

class ClearPlayerProfile : public ::testing::TestWithParam<ResetCase> {};

TEST_P(ClearPlayerProfile, ResetsTheStoredKeysAtStartInOrderWipeSocialCash) {
    const ResetCase& c = GetParam();
    TestWorld w;
    w.store().setInt("LicznikKasy", 12);
    w.store().setInt("SocialLevel", 3);
    w.store().setInt("cenyaut3", 1);
    w.store().setInt("NumerGry", 1);
    w.load({{"name", "Reset"},
            {"objects",
             {{{"id", "reset"},
               {"name", "Reset"},
               {"components",
                {{{"type", "ClearPlayerProfile"}, {"clear", c.clear}, {"social", c.social}, {"cash", c.cash}}}}}}}});
    EXPECT_EQ(w.store().getInt("LicznikKasy"), 12);  // nothing happens before the object starts
    w.frames(3);
    // Comparing the full map also catches keys that should be gone. With every flag set, the wipe
    // drops NumerGry and cenyaut3, then 35 and 200000 are written; a wipe running last would leave
    // the map empty.
    EXPECT_EQ(w.store().all(), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, ClearPlayerProfile,
    ::testing::Values(
        ResetCase{true, true, true, {{"LicznikKasy", 200000}, {"SocialLevel", 35}}},
        ResetCase{false, false, true, {{"LicznikKasy", 200000}, {"NumerGry", 1}, {"SocialLevel", 3}, {"cenyaut3", 1}}},
        ResetCase{false, true, false, {{"LicznikKasy", 12}, {"NumerGry", 1}, {"SocialLevel", 35}, {"cenyaut3", 1}}},
        ResetCase{true, false, false, {}},
        ResetCase{false, false, false, {{"LicznikKasy", 12}, {"NumerGry", 1}, {"SocialLevel", 3}, {"cenyaut3", 1}}}));

}  // namespace
}  // namespace miasto::test
