// Game events: listeners hear events in the order they registered, and one whose owner is gone
// hears nothing more.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/EventBus.h"

namespace miasto::test {
namespace {

// Sends two numbered events through one bus and records who hears them. Each listener is
// registered with an owner's handle or an empty one, and the bus goes by that handle when an event
// is triggered. Killing the first handle between the events silences its listener, while the
// ownerless one hears both. The handle table is shared by the whole process, so the test kills and
// releases its handles.
struct Ping {
    int n = 0;
};

TEST(EventBus, ListenersHearInOrderAndAListenerWhoseOwnerDiedIsNotCalled) {
    EventBus bus;
    int a = 0, b = 0;
    const Handle first = HandleTable::instance().add(&a);
    const Handle second = HandleTable::instance().add(&b);
    std::vector<std::string> heard;
    bus.listen<Ping>(first, [&](const Ping& p) { heard.push_back("first " + std::to_string(p.n)); });
    bus.listen<Ping>(second, [&](const Ping& p) { heard.push_back("second " + std::to_string(p.n)); });
    bus.listen<Ping>(Handle{}, [&](const Ping& p) { heard.push_back("ownerless " + std::to_string(p.n)); });
    bus.trigger(Ping{1});
    HandleTable::instance().kill(first);
    bus.trigger(Ping{2});
    EXPECT_EQ(heard, (std::vector<std::string>{"first 1", "second 1", "ownerless 1", "second 2", "ownerless 2"}));
    HandleTable::instance().kill(second);
    HandleTable::instance().release(first);
    HandleTable::instance().release(second);
}

}  // namespace
}  // namespace miasto::test
