// Engine invariants stay checked in the shipped build: a broken one ends the process with its
// message instead of carrying on with a corrupt state.
#include <gtest/gtest.h>

#include "platform/core/Assert.h"

namespace miasto::test {
namespace {

int checkedHalf(int even) {
    MIASTO_ASSERT(even % 2 == 0, "only even numbers are halved");
    return even / 2;
}

TEST(AssertDeathTest, ABrokenInvariantEndsTheProcessWithItsMessageInEveryBuild) {
    EXPECT_EQ(checkedHalf(8), 4);
    EXPECT_DEATH(checkedHalf(7), "internal error: only even numbers are halved \\(even % 2 == 0\\) at AssertTest.cpp");
}

}  // namespace
}  // namespace miasto::test
