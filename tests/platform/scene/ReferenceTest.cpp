// References read as none at once after a destroy; teardown waits for the end of the frame; a
// callback that reaches through a none reference is logged and the loop goes on.
#include <gtest/gtest.h>

#include "platform/scene/TestComponents.h"
#include "platform/scene/TestWorld.h"

namespace miasto::test {
namespace {

using ::testing::ElementsAre;

class References : public ::testing::Test {
protected:
    void SetUp() override {
        registerTestedTypes();
        registerTestComponents();
        events().clear();
    }
    json scene() {
        return {{"name", "Refs"},
                {"objects",
                 {{{"id", "root"},
                   {"name", "Root"},
                   {"components", {{{"type", "Recorder"}, {"label", "root"}}}},
                   {"children",
                    {{{"id", "kid"}, {"name", "Kid"}, {"components", {{{"type", "Recorder"}, {"label", "kid"}}}}}}}},
                  {{"id", "other"}, {"name", "Other"}}}}};
    }
};

TEST_F(References, ADestroyedObjectReadsAsNoneAtOnceAndIsTornDownAtTheEndOfTheFrame) {
    TestWorld w(scene());
    w.frames(1);
    GameObject* root = w.obj("root");
    Ref<GameObject> rootRef = root, kidRef = w.obj("kid");
    Ref<Recorder> kidRecorder = w.comp<Recorder>("kid");
    events().clear();

    w.scene().destroy(root);
    // None at once, children and their components included, before any teardown.
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(kidRef);
    EXPECT_FALSE(kidRecorder);
    EXPECT_THROW(kidRef.require(), MissingReference);
    EXPECT_EQ(w.scene().objects().size(), 3u);
    EXPECT_TRUE(events().empty());

    w.frames(1);
    // Destroyed objects take no part in the frame; teardown comes after the end-of-frame callbacks.
    EXPECT_THAT(events(), ElementsAre("root.onDisable", "root.onDestroy", "kid.onDisable", "kid.onDestroy"));
    ASSERT_EQ(w.scene().objects().size(), 1u);
    EXPECT_EQ(w.scene().objects()[0]->name(), "Other");

    // A slot reused by a new object never makes an old reference read as it.
    for (int i = 0; i < 4; ++i) w.scene().createObject("Fresh");
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(kidRef);
}

TEST_F(References, ADestroyedComponentReadsAsNoneWhileItsObjectLivesOn) {
    TestWorld w(scene());
    w.frames(1);
    Ref<Recorder> rec = w.comp<Recorder>("root");
    w.scene().destroy(rec.get());
    EXPECT_FALSE(rec);
    EXPECT_EQ(w.obj("root")->getComponent<Recorder>(), nullptr);
    w.frames(1);
    EXPECT_TRUE(w.obj("root")->components().empty());
    EXPECT_THAT(eventsMatching("root.on"), ElementsAre("root.onEnable", "root.onDisable", "root.onDestroy"));
}

TEST_F(References, ACallbackReachingThroughANoneReferenceIsLoggedOnceWithItsComponentObjectAndFieldAndTheLoopGoesOn) {
    TestWorld w({{"name", "Refs"},
                 {"objects",
                  {{{"id", "reacher"},
                    {"name", "Hand"},
                    {"children",
                     {{{"id", "arm"},
                       {"name", "Arm"},
                       {"components", {{{"type", "Reacher"}, {"target", {{"ref", "victim"}}}}}}}}}},
                   {{"id", "after"}, {"name", "After"}, {"components", {{{"type", "Recorder"}}}}},
                   {{"id", "victim"}, {"name", "Victim"}}}}});
    w.frames(1);
    EXPECT_THAT(eventsMatching("reacher"), ElementsAre("reacher saw Victim"));
    w.scene().destroy(w.obj("victim"));
    events().clear();
    logging::clearCaptured();
    w.frames(2);
    EXPECT_TRUE(eventsMatching("reacher").empty());
    EXPECT_EQ(eventsMatching("After.update").size(), 2u);  // the next component still runs, both frames
    EXPECT_EQ(errorCount(), 1);                            // said once, not every frame
    EXPECT_TRUE(logged("Reacher on Hand/Arm (update): reference target is none", LogLevel::Error));
}

}  // namespace
}  // namespace miasto::test
