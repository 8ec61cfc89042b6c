// The AI self-destroy action removes the object it names once its state runs.
#include <gtest/gtest.h>

#include "platform/framework/AIActionSelfDestroy.h"
#include "platform/framework/AIBrain.h"
#include "platform/scene/TestWorld.h"

namespace miasto::test {
namespace {

// The state lists its action by reference to the component on the same object, so the action
// passed in must be an AIActionSelfDestroy. The marker is a bystander that an action may name as
// its victim.
json brainWith(json action) {
    json state = {{"Name", "Vanish"}, {"Actions", {{{"ref", "npc"}, {"component", "AIActionSelfDestroy"}}}}};
    return {{"name", "Vanish"},
            {"objects",
             json::array({{{"id", "npc"},
                           {"name", "Npc"},
                           {"components", json::array({action, {{"type", "AIBrain"}, {"States", {state}}}})}},
                          {{"id", "marker"}, {"name", "Marker"}}})}};
}

TEST(AISelfDestroy, DestroysTheObjectItNamesAndWithNoneSetDoesNothing) {
    TestWorld w(brainWith({{"type", "AIActionSelfDestroy"}, {"Gracz", {{"ref", "marker"}}}}));
    // Two frames let the brain run its state and the destruction take effect before the lookup,
    // which then gives null.
    w.frames(2);
    EXPECT_EQ(w.obj("marker"), nullptr);
    // The object that owns the action survives: what goes is the one set in Gracz.
    EXPECT_NE(w.obj("npc"), nullptr);
    TestWorld none(brainWith({{"type", "AIActionSelfDestroy"}}));
    none.frames(2);
    EXPECT_NE(none.obj("marker"), nullptr);
    EXPECT_EQ(errorCount(), 0);
}

}  // namespace
}  // namespace miasto::test
