// Profile key names and the wrapped read-modify-write.
#include <gtest/gtest.h>

#include <climits>

#include "platform/store/SettingsStore.h"
#include "profile/ProfileKeys.h"

namespace miasto {
namespace {

// Pins down how indexed key names are spelled, how Profile::add wraps and stores its sum, and how
// safeIndex handles indices outside a list.
TEST(ProfileKeys, IndexedKeysAreThePrefixAndThePlainDecimalIndex) {
    EXPECT_EQ(Profile::indexed(ProfileKeys::cenyaut, 3), "cenyaut3");
    EXPECT_EQ(Profile::indexed(ProfileKeys::kupiony, 0), "kupiony0");
    EXPECT_EQ(Profile::indexed(ProfileKeys::mebelaktywny, 12), "mebelaktywny12");
}

TEST(ProfileKeys, AddIsOneReadModifyWriteWrappedTo32Bits) {
    SettingsStore store;
    store.open(":memory:");
    struct Case {
        int32_t start;
        int64_t delta;
        int32_t result;
    };
    // Sums wrap modulo 2^32: INT32_MAX twice is 4294967294, which reads as -2, and a delta of 2^32
    // adds nothing.
    for (const Case& c : {Case{5, 20, 25}, Case{INT32_MAX, 1, INT32_MIN}, Case{INT32_MIN, -1, INT32_MAX},
                          Case{0, int64_t(1) << 32, 0}, Case{100, -300, -200}, Case{INT32_MAX, INT32_MAX, -2}}) {
        store.setInt("LicznikKasy", c.start);
        EXPECT_EQ(Profile::add(store, "LicznikKasy", c.delta), c.result) << c.start << " + " << c.delta;
        EXPECT_EQ(store.getInt("LicznikKasy"), c.result);
    }
    // A key never written counts as 0, so the result is the delta.
    EXPECT_EQ(Profile::add(store, "NeverWritten", 7), 7);
}

TEST(ProfileKeys, AStoredIndexOutsideTheListReadsAsTheFirst) {
    EXPECT_EQ(Profile::safeIndex(2, 3), 2);
    EXPECT_EQ(Profile::safeIndex(3, 3), 0);
    EXPECT_EQ(Profile::safeIndex(-1, 3), 0);
    // An empty list also gives 0, which is no valid entry there, so callers must check for
    // emptiness themselves.
    EXPECT_EQ(Profile::safeIndex(0, 0), 0);
}

}  // namespace
}  // namespace miasto
