// Input sampling: short presses are never lost, and physics steps see a press from a frame that
// ran none.
#include <gtest/gtest.h>

#include "platform/engine/Probe.h"

namespace miasto::test {
namespace {

using ::testing::ElementsAre;

TEST(Input, APressAndReleaseBetweenTwoSamplesStillShowsOneFrameHeld) {
    Input in;
    in.setButton("Jump", true);
    in.setButton("Jump", false);
    in.setKey("e", true);
    in.setKey("e", false);
    in.setPointer({5, 5}, true);
    in.setPointer({6, 6}, false);
    in.beginFrame();
    EXPECT_TRUE(in.getButton("Jump") && in.getButtonDown("Jump") && !in.getButtonUp("Jump"));
    EXPECT_TRUE(in.getKey("e") && in.getKeyDown("e"));
    EXPECT_TRUE(in.pointerHeld() && in.pointerDown());
    EXPECT_EQ(in.pointerPosition(), Vec2(6, 6));
    in.beginFrame();
    EXPECT_TRUE(!in.getButton("Jump") && !in.getButtonDown("Jump") && in.getButtonUp("Jump"));
    EXPECT_TRUE(!in.getKey("e") && in.getKeyUp("e"));
    EXPECT_TRUE(!in.pointerHeld() && in.pointerUp());
    in.beginFrame();
    EXPECT_FALSE(in.getButtonUp("Jump") || in.getKeyUp("e") || in.pointerUp());
}

TEST(Input, APressSampledInAFrameWithoutPhysicsIsDownForTheNextStepOnly) {
    Input in;
    in.setButton("Jump", true);
    in.beginFrame();  // a frame that runs no physics step
    EXPECT_TRUE(in.getButtonDown("Jump"));
    in.beginFrame();  // the next frame: held, no longer a fresh press
    EXPECT_FALSE(in.getButtonDown("Jump"));
    in.setInFixedStep(true);
    EXPECT_TRUE(in.getButtonDown("Jump"));
    in.endFixedStep();
    EXPECT_FALSE(in.getButtonDown("Jump"));  // the second step of that frame has seen it already
    in.setInFixedStep(false);
    EXPECT_FALSE(in.getButtonDown("Jump"));
}

TEST(Input, ThroughTheFrameLoopAPressFromAStepLessFrameReachesTheNextPhysicsStep) {
    registerProbe();
    samples().clear();
    TestWorld w(
        {{"name", "Steps"}, {"objects", {{{"id", "p"}, {"name", "P"}, {"components", {{{"type", "Probe"}}}}}}}});
    w.engine().input().setButton("Jump", true);
    w.frames(4);  // frame 0 at 1/60 s runs no step; frames 1 to 3 one each
    std::vector<bool> seenInStep;
    for (const auto& s : samples()) seenInStep.push_back(s.downInStep);
    EXPECT_THAT(seenInStep, ElementsAre(false, true, false, false));
}

TEST(Input, EdgesHoldForEveryPhysicsStepOfTheirFrame) {
    registerProbe();
    samples().clear();
    TestWorld w(
        {{"name", "Steps"}, {"objects", {{{"id", "p"}, {"name", "P"}, {"components", {{{"type", "Probe"}}}}}}}});
    w.frames(1, 0.05f);
    int downSteps = 0;
    struct Counter : SceneSystem {
        Input* in;
        int* n;
        void physicsStep(float) override { *n += in->getButtonDown("Jump"); }
    };
    auto counter = std::make_unique<Counter>();
    counter->in = &w.engine().input();
    counter->n = &downSteps;
    w.scene().addSystem(std::move(counter));
    w.engine().input().setButton("Jump", true);
    w.frames(1, 0.05f);  // three steps
    EXPECT_EQ(downSteps, 3);
    w.frames(1, 0.05f);
    EXPECT_EQ(downSteps, 3);
}

}  // namespace
}  // namespace miasto::test
