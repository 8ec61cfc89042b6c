// Timed sequences: where their first step runs, when each kind of wait resumes, and when they end.
#include <gtest/gtest.h>

#include "platform/scene/TestComponents.h"
#include "platform/scene/TestWorld.h"

namespace miasto::test {
namespace {

using ::testing::ElementsAre;

// Events start with the object's name, so W. and Other. pick out the waiter and the bystander. The
// victim must be asked for when the waiter's target refers to it, since the loader refuses a
// reference to an unknown id.
json waiterScene(const json& waiter, bool withVictim = false) {
    json objects = {{{"id", "w"}, {"name", "W"}, {"components", {waiter}}},
                    {{"id", "other"}, {"name", "Other"}, {"components", {{{"type", "Recorder"}}}}}};
    if (withVictim) objects.push_back({{"id", "victim"}, {"name", "Victim"}});
    return {{"name", "Seq"}, {"objects", objects}};
}

class Sequences : public ::testing::Test {
protected:
    void SetUp() override {
        registerTestedTypes();
        registerTestComponents();
        // The event log is shared by the tests in the process, and the exact matches below would
        // fail on entries left by an earlier one.
        events().clear();
    }
};

struct WaitCase {
    const char* mode;
    float seconds;
    float dt;
    int resumeFrame;
};

class SequenceWaits : public Sequences, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(SequenceWaits, FirstStepRunsInsideStartAndTheWaitEndsOnTheRightFrame) {
    const WaitCase& c = GetParam();
    TestWorld w(waiterScene({{"type", "Waiter"}, {"mode", c.mode}, {"seconds", c.seconds}}));
    // Frames 0 to resumeFrame + 2 are run, so a resume that comes late or happens twice also lands
    // in the log and breaks the exact match.
    w.frames(c.resumeFrame + 3, c.dt);
    EXPECT_THAT(eventsMatching("W."), ElementsAre("W.begin-in-start@0", "W.resume@" + std::to_string(c.resumeFrame)));
}

INSTANTIATE_TEST_SUITE_P(
    Waits, SequenceWaits,
    ::testing::Values(WaitCase{"Seconds", 0, kFrame60, 1},   // zero seconds: next frame
                      WaitCase{"Seconds", 1, kFrame60, 60},  // exactly the 60th frame, not the 61st
                      WaitCase{"Seconds", 0.05f, 0.02f, 3},  // first frame starting at or after 0.05 s
                      WaitCase{"Seconds", 0.5f, 0.1f, 5}, WaitCase{"Frame", 0, kFrame60, 1},
                      WaitCase{"FixedStep", 0, kFrame60, 1},  // frame 0 at 1/60 s runs no step
                      WaitCase{"FixedStep", 0, 0.02f, 0}));   // start runs before frame 0's step

TEST_F(Sequences, ANextFixedStepWaitResumesAfterThatStepsCallbacks) {
    TestWorld w(waiterScene({{"type", "Waiter"}, {"mode", "FixedStep"}}));
    w.frames(2);
    auto all = events();
    auto fixed = std::find(all.begin(), all.end(), "Other.fixed");
    auto resume = std::find(all.begin(), all.end(), "W.resume@1");
    auto update = std::find(all.begin(), all.end(), "Other.update");
    ASSERT_NE(resume, all.end());
    // If Other.fixed were missing, the search would give the end of the list, which is not before
    // resume, so that case fails here too.
    EXPECT_LT(fixed, resume);
    // update is the one from frame 0, so searching from update + 1 finds that of frame 1, the
    // frame in which the wait ends.
    EXPECT_LT(std::find(update + 1, all.end(), "Other.update"), all.end());  // frame 1's update ...
    EXPECT_LT(resume, std::find(update + 1, all.end(), "Other.update"));     // ... comes after the resume
}

TEST_F(Sequences, ASequenceKeepsRunningWhileItsObjectIsInactive) {
    TestWorld w(waiterScene({{"type", "Waiter"}, {"seconds", 0.1}}));
    w.frames(1);
    // The object goes inactive after frame 0 with the wait still pending; 0.1 s at 1/60 s a frame
    // is due in frame 6.
    w.obj("w")->setActive(false);
    w.frames(10);
    EXPECT_THAT(eventsMatching("W."), ElementsAre("W.begin-in-start@0", "W.resume@6"));
}

TEST_F(Sequences, ASequenceEndsWhenItsComponentOrObjectIsDestroyed) {
    for (bool wholeObject : {false, true}) {
        SCOPED_TRACE(wholeObject ? "object destroyed" : "component destroyed");
        // SetUp cleared the log once, but the second round needs it empty again.
        events().clear();
        TestWorld w(waiterScene({{"type", "Waiter"}, {"seconds", 0.1}}));
        w.frames(1);
        EXPECT_EQ(w.scene().sequences().size(), 1u);
        if (wholeObject)
            w.scene().destroy(w.obj("w"));
        else
            w.scene().destroy(w.comp<Waiter>("w"));
        // Runs up to frame 10, well past frame 6, where the wait would have ended.
        w.frames(10);
        EXPECT_THAT(eventsMatching("W."), ElementsAre("W.begin-in-start@0"));
        // The sequence must be removed, not just left silent, and ending this way is not an error.
        EXPECT_EQ(w.scene().sequences().size(), 0u);
        EXPECT_EQ(errorCount(), 0);
    }
}

TEST_F(Sequences, AStepThatReachesThroughANoneReferenceIsLoggedAndEndsTheSequenceWhileTheFrameGoesOn) {
    TestWorld w(
        waiterScene({{"type", "Waiter"}, {"seconds", 0.1}, {"reach", true}, {"target", {{"ref", "victim"}}}}, true));
    w.frames(1);
    w.scene().destroy(w.obj("victim"));
    w.frames(5);  // frames 1..5; the sequence resumes in frame 6
    events().clear();
    w.frames(1);
    // The step fails at the reference, before it can log its resume.
    EXPECT_TRUE(eventsMatching("W.").empty());
    EXPECT_THAT(eventsMatching("Other."), ElementsAre("Other.update", "Other.late", "Other.end"));
    EXPECT_TRUE(logged("Waiter on W", LogLevel::Error));
    EXPECT_TRUE(logged("reference is none", LogLevel::Error));
    // With a single error logged, both texts above must stand in the same message, so it names the
    // component as well as the cause.
    EXPECT_EQ(errorCount(), 1);
    EXPECT_EQ(w.scene().sequences().size(), 0u);
}

TEST_F(Sequences, ASequenceThatReachesALiveReferenceResumesNormally) {
    TestWorld w(
        waiterScene({{"type", "Waiter"}, {"seconds", 0.1}, {"reach", true}, {"target", {{"ref", "victim"}}}}, true));
    // Runs frames 0 to 7, one past the resume, with the victim left alive this time.
    w.frames(8);
    EXPECT_THAT(eventsMatching("W."), ElementsAre("W.begin-in-start@0", "W.reached-Victim@6", "W.resume@6"));
}

}  // namespace
}  // namespace miasto::test
