// The touch controls stay on a phone and go on a desktop.
#include "platform/scene/TestWorld.h"

namespace miasto::test {
namespace {

// The tuple holds, in order: whether the device is mobile, the component's showOnDesktop flag, and
// whether the object should stay active.
class MobileOnlyCase : public ::testing::TestWithParam<std::tuple<bool, bool, bool>> {};

TEST_P(MobileOnlyCase, KeepsItsObjectOnlyWhereTouchIsUsed) {
    auto [mobile, showOnDesktop, expectShown] = GetParam();
    TestWorld w;
    // The kind of device is set before the scene loads, so the component finds it in place when it
    // first runs.
    w.engine().input().setMobile(mobile);
    w.load({{"name", "Touch"},
            {"objects",
             {{{"id", "pad"},
               {"name", "Pad"},
               {"components", {{{"type", "MobileOnly"}, {"showOnDesktop", showOnDesktop}}}}}}}});
    w.frames(1);
    EXPECT_EQ(w.obj("pad")->activeSelf(), expectShown);
}

// A phone keeps the pad with the flag off, a desktop drops it, and a desktop with the flag on
// keeps it.
INSTANTIATE_TEST_SUITE_P(Devices, MobileOnlyCase,
                         ::testing::Values(std::make_tuple(true, false, true), std::make_tuple(false, false, false),
                                           std::make_tuple(false, true, true)));

}  // namespace
}  // namespace miasto::test
