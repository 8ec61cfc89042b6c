// The frame loop's order: scene load, start, physics steps, pointer events, per-frame and
// end-of-frame callbacks, teardown.
#include <gtest/gtest.h>

#include "platform/scene/TestComponents.h"
#include "platform/scene/TestWorld.h"

namespace miasto::test {
namespace {

using ::testing::ElementsAre;

// Loads small scenes of Recorder components, runs frames of a chosen length and compares the
// callbacks logged in events() with the expected order. This helper writes the JSON for one
// Recorder; with an empty label it logs under its object's name, as in "B.awake". Frame length
// matters throughout, because time adds up from frame to frame and a physics step runs only once a
// whole step's worth is there. The list keeps growing until cleared, so each check covers what
// happened since the last clear.
json recorder(const std::string& label = "", bool enabled = true) {
    json c = {{"type", "Recorder"}, {"label", label}};
    if (!enabled) c["enabled"] = false;
    return c;
}

// Types must be registered before a TestWorld is built from JSON that names them, and the shared
// event list emptied of what an earlier test logged.
class FrameOrder : public ::testing::Test {
protected:
    void SetUp() override {
        registerTestedTypes();
        registerTestComponents();
        events().clear();
    }
};

TEST_F(FrameOrder, SceneLoadWakesEachObjectInTurnThenStartsBeforeTheFirstPhysicsStep) {
    TestWorld w({{"name", "Order"},
                 {"objects",
                  {{{"id", "a"}, {"name", "A"}, {"components", {recorder("A1"), recorder("A2", false)}}},
                   {{"id", "b"}, {"name", "B"}, {"components", {recorder()}}},
                   {{"id", "c"}, {"name", "C"}, {"active", false}, {"components", {recorder()}}}}}});
    // Wake-up of all of A's components, then enable of the enabled ones, then B; C is inactive.
    EXPECT_THAT(events(), ElementsAre("A1.awake", "A2.awake", "A1.onEnable", "B.awake", "B.onEnable"));
    events().clear();
    // The frame is exactly as long as the default step of 0.02 s, so each object gets one fixed
    // callback.
    w.frames(1, 0.02f);
    EXPECT_THAT(events(),
                ElementsAre("A1.start", "B.start", "A1.fixed", "B.fixed", "A1.update", "B.update", "A1.late", "B.late",
                            "A1.end", "B.end"));
}

TEST_F(FrameOrder, OneFrameRunsSequencesServicesPhysicsPointerUpdateLateEndAndTeardownInThatOrder) {
    TestWorld w(
        {{"name", "Order"},
         {"objects",
          {{{"id", "a"}, {"name", "A"}, {"components", {{{"type", "Recorder"}, {"sequences", true}}}}},
           {{"id", "b"}, {"name", "B"}, {"components", {recorder()}}},
           {{"id", "button"},
            {"name", "Button"},
            {"components",
             {{{"type", "RectTransform"}},
              {{"type", "Button"}, {"onPress", {{{"ref", "a"}, {"component", "Recorder"}, {"op", "Mark"}}}}}}}}}}});
    // Gets the start callbacks out of the way, so that the next frame shows only the repeating
    // order.
    w.frames(1, 0.02f);
    events().clear();
    w.engine().input().setPointer({640, 360}, true);  // the button's centre
    // Logs when the answer arrives. "ads" is expected after "A.seqFrame", so show() must not call
    // back at once but leave it to the frame.
    w.engine().ads().show("rewardedVideo", [](AdResult) { events().push_back("ads"); });
    // Destroyed before the frame begins, B takes no part in its steps or updates and only appears
    // in the teardown at the end.
    w.scene().destroy(w.obj("b"));
    w.frames(1, 0.02f);
    EXPECT_THAT(events(),
                ElementsAre("A.seqFrame", "ads", "A.fixed", "A.seqFixed", "A.mark", "A.update", "A.late", "A.end",
                            "A.seqEnd", "B.onDisable", "B.onDestroy"));
}

// Both lists need the same length, one expected step count for each frame time.
struct StepCase {
    float fixedStep;
    std::vector<float> frameTimes;
    std::vector<int> stepsPerFrame;
};

class PhysicsSteps : public FrameOrder, public ::testing::WithParamInterface<StepCase> {};

TEST_P(PhysicsSteps, EachFrameRunsTheStepsItsAccumulatedTimeAllowsAtMostEight) {
    const StepCase& c = GetParam();
    TestWorld w({{"name", "Steps"},
                 {"physics", {{"fixedDeltaTime", c.fixedStep}}},
                 {"objects", {{{"id", "a"}, {"name", "A"}, {"components", {recorder()}}}}}});
    auto* r = w.comp<Recorder>("a");
    std::vector<int> counts;
    for (float dt : c.frameTimes) {
        // fixedCount is a running total, so the steps of one frame are the difference across it.
        int before = r->fixedCount;
        w.frames(1, dt);
        counts.push_back(r->fixedCount - before);
    }
    EXPECT_EQ(counts, c.stepsPerFrame);
}

// Time left over carries into the next frame. With 0.05 s frames and a 0.02 s step, the first runs
// 2 steps and keeps 0.01; the second has 0.06 and runs 3. With a 0.01 s step, 0.0167 gives 1, then
// 0.0233 gives 2, then 0.02 gives 2. After the hitch, 8 steps use 0.16 s; were the other 0.84 s
// kept, the next frame would again run eight.
INSTANTIATE_TEST_SUITE_P(
    Frames, PhysicsSteps,
    ::testing::Values(
        // 60 frames per second against a 0.02 s step: five steps every six frames, the first frame none.
        StepCase{0.02f, std::vector<float>(12, kFrame60), {0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1}},
        StepCase{0.02f, std::vector<float>(4, 0.05f), {2, 3, 2, 3}},
        StepCase{0.01f, std::vector<float>(6, kFrame60), {1, 2, 2, 1, 2, 2}},
        // A one-second hitch runs eight steps and drops the rest of the backlog.
        StepCase{0.02f, {1.0f, kFrame60, kFrame60}, {8, 1, 1}}));

TEST_F(FrameOrder, SixtyFramesAtSixtyPerSecondRunFiftySteps) {
    TestWorld w({{"name", "Steps"}, {"objects", {{{"id", "a"}, {"name", "A"}, {"components", {recorder()}}}}}});
    // Sixty frames of 1/60 s make one second, or 50 steps of 0.02 s. Rounding in the summed time
    // must neither lose a step nor add one.
    w.frames(60);
    EXPECT_EQ(w.comp<Recorder>("a")->fixedCount, 50);
    EXPECT_EQ(w.engine().time().fixedStepCount, 50u);
}

TEST_F(FrameOrder, AComponentDisabledAtLoadStartsAtItsFirstEnableAndStartRunsOnce) {
    TestWorld w({{"name", "Order"},
                 {"objects", {{{"id", "a"}, {"name", "A"}, {"components", {recorder("A1"), recorder("A2", false)}}}}}});
    w.frames(3);
    EXPECT_TRUE(eventsMatching("A2.start").empty());
    EXPECT_TRUE(eventsMatching("A2.update").empty());
    events().clear();

    auto comps = w.obj("a")->getComponents<Recorder>();
    comps[1]->setEnabled(true);
    EXPECT_THAT(events(), ElementsAre("A2.onEnable"));  // inside the call; start waits for the frame
    w.frames(1);
    EXPECT_THAT(eventsMatching("A2"),
                ElementsAre("A2.onEnable", "A2.start", "A2.fixed", "A2.update", "A2.late", "A2.end"));

    comps[1]->setEnabled(false);
    comps[1]->setEnabled(true);
    w.frames(3);
    // The list was last cleared before the first enable, so the one start counted here is the
    // earlier one, and switching off and on added none. The wake-up came at load, before that
    // clear, hence 0.
    EXPECT_EQ(eventsMatching("A2.start").size(), 1u);
    EXPECT_EQ(eventsMatching("A2.awake").size(), 0u);
}

TEST_F(FrameOrder, AnObjectActivatedLaterWakesInsideTheCallAndStartsBeforeItsFirstStep) {
    TestWorld w({{"name", "Order"},
                 {"objects", {{{"id", "c"}, {"name", "C"}, {"active", false}, {"components", {recorder()}}}}}});
    w.frames(2);
    EXPECT_TRUE(events().empty());
    w.obj("c")->setActive(true);
    EXPECT_THAT(events(), ElementsAre("C.awake", "C.onEnable"));
    events().clear();
    w.frames(1, 0.02f);
    EXPECT_THAT(events(), ElementsAre("C.start", "C.fixed", "C.update", "C.late", "C.end"));

    events().clear();
    // The frame run while inactive must log nothing, so the list below holds the callbacks of one
    // frame, not two.
    w.obj("c")->setActive(false);
    w.frames(1);
    w.obj("c")->setActive(true);
    w.frames(1);
    // Deactivation only disables; waking and starting happen once.
    EXPECT_THAT(events(), ElementsAre("C.onDisable", "C.onEnable", "C.fixed", "C.update", "C.late", "C.end"));
}

TEST_F(FrameOrder, AComponentAddedAtRunTimeWakesAtOnceAndStartsNextFrame) {
    TestWorld w({{"name", "Order"}, {"objects", {{{"id", "a"}, {"name", "A"}}}}});
    w.frames(1);
    w.obj("a")->addComponent<Recorder>();
    EXPECT_THAT(events(), ElementsAre("A.awake", "A.onEnable"));
    // The first frame's 1/60 s was too short for a 0.02 s step. Together with this one it makes
    // 0.033 s, which is why a fixed callback is expected here.
    w.frames(1);
    EXPECT_THAT(events(), ElementsAre("A.awake", "A.onEnable", "A.start", "A.fixed", "A.update", "A.late", "A.end"));
}

}  // namespace
}  // namespace miasto::test
