// The game's one generator: integer ranges leave out their maximum, float ranges keep both ends.
#include <gtest/gtest.h>

#include <set>

#include "platform/core/Random.h"

namespace miasto::test {
namespace {

TEST(Random, AnIntegerRangeDrawsEveryValueFromItsMinimumUpToButNotItsMaximum) {
    Random r(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(r.range(3, 7));
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6}));
    EXPECT_EQ(r.range(5, 5), 5);  // an empty range gives its minimum
    EXPECT_EQ(r.range(0, 1), 0);
}

TEST(Random, AFloatRangeStaysWithinBothEndsAndTheSameSeedRepeats) {
    Random a(3), b(3);
    for (int i = 0; i < 2000; ++i) {
        const float v = a.range(-2.0f, 2.0f);
        EXPECT_GE(v, -2.0f);
        EXPECT_LE(v, 2.0f);
        EXPECT_EQ(v, b.range(-2.0f, 2.0f));
    }
}

}  // namespace
}  // namespace miasto::test
