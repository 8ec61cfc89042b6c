// The quality ladder: slow frames step down one step per judged window, frames with time to
// spare climb back after a calm spell, and a climb that could not hold waits longer next time.
#include <gtest/gtest.h>

#include "platform/window/QualityLadder.h"

using namespace miasto;

namespace {

constexpr float kSlowFrame = 1.0f / 30;
constexpr float kFastFrame = 1.0f / 200;

// Frames of this length until the level changes; how many it took (-1: none within the limit).
int framesUntilChange(QualityLadder& ladder, float seconds, int limit = 10000) {
    for (int i = 1; i <= limit; ++i)
        if (ladder.frame(seconds)) return i;
    return -1;
}

TEST(QualityLadderTest, SlowFramesStepDownOneStepPerWindowToTheBottom) {
    QualityLadder ladder;
    ASSERT_GE(ladder.levels(), 4);
    EXPECT_EQ(ladder.level(), 0);
    EXPECT_TRUE(ladder.current().shadows);
    EXPECT_FLOAT_EQ(ladder.current().renderScale, 1);
    // The first frames fill caches and are not judged; after a change half a window is skipped.
    EXPECT_EQ(framesUntilChange(ladder, kSlowFrame), 2 * QualityLadder::kWindow);
    EXPECT_EQ(ladder.level(), 1);
    EXPECT_NEAR(ladder.lastWindowSeconds(), kSlowFrame, 1e-6f);
    for (int expected = 2; expected < ladder.levels(); ++expected) {
        EXPECT_EQ(framesUntilChange(ladder, kSlowFrame), QualityLadder::kWindow * 3 / 2);
        EXPECT_EQ(ladder.level(), expected);
    }
    EXPECT_EQ(framesUntilChange(ladder, kSlowFrame, 1000), -1) << "the bottom step holds";
    EXPECT_FALSE(ladder.current().shadows);
    EXPECT_LT(ladder.current().renderScale, 1);
}

TEST(QualityLadderTest, EachStepDownCostsLessToDraw) {
    // Every step gives something up (shadows, shadow texels or 3D pixels) and never takes shadows back.
    QualityLadder ladder;
    QualityStep previous = ladder.current();
    while (framesUntilChange(ladder, kSlowFrame) > 0) {
        const QualityStep& now = ladder.current();
        const bool cheaper = (!now.shadows && previous.shadows) || now.shadowMapSize < previous.shadowMapSize ||
            now.renderScale < previous.renderScale;
        EXPECT_TRUE(cheaper) << now.describe() << " after " << previous.describe();
        EXPECT_TRUE(now.shadows <= previous.shadows) << "shadows do not come back on the way down";
        previous = now;
    }
}

TEST(QualityLadderTest, FramesWithTimeToSpareClimbBackAfterACalmSpell) {
    QualityLadder ladder;
    while (ladder.level() < 3) framesUntilChange(ladder, kSlowFrame);
    // Half a window skipped after the change, then four calm windows.
    EXPECT_EQ(framesUntilChange(ladder, kFastFrame), QualityLadder::kWindow / 2 + 4 * QualityLadder::kWindow);
    EXPECT_EQ(ladder.level(), 2);
    while (ladder.level() > 0) ASSERT_GT(framesUntilChange(ladder, kFastFrame), 0);
    EXPECT_EQ(framesUntilChange(ladder, kFastFrame, 1000), -1) << "the top step holds";
}

TEST(QualityLadderTest, FramesBetweenSpareAndSlowHoldTheLevel) {
    for (float seconds : {1.0f / 60, 1.0f / 70, 1.0f / 58}) {
        QualityLadder ladder;
        framesUntilChange(ladder, kSlowFrame);
        ASSERT_EQ(ladder.level(), 1);
        EXPECT_EQ(framesUntilChange(ladder, seconds, 2000), -1) << seconds;
        EXPECT_EQ(ladder.level(), 1) << seconds;
    }
}

TEST(QualityLadderTest, AClimbThatCouldNotHoldWaitsTwiceAsLongNextTime) {
    QualityLadder ladder;
    while (ladder.level() < 2) framesUntilChange(ladder, kSlowFrame);
    const int firstClimb = framesUntilChange(ladder, kFastFrame);
    ASSERT_EQ(ladder.level(), 1);
    framesUntilChange(ladder, kSlowFrame);  // too slow up there: back down
    ASSERT_EQ(ladder.level(), 2);
    const int secondClimb = framesUntilChange(ladder, kFastFrame);
    ASSERT_EQ(ladder.level(), 1);
    EXPECT_EQ(secondClimb - QualityLadder::kWindow / 2, 2 * (firstClimb - QualityLadder::kWindow / 2));
}

TEST(QualityLadderTest, AppliesTheCurrentStepOverTheOtherSettings) {
    QualityLadder ladder({{true, 1024, 1.0f}, {false, 256, 0.6f}});
    RendererSettings base;
    base.shadowDistance = 40;
    RendererSettings top = ladder.apply(base);
    EXPECT_TRUE(top.shadows);
    EXPECT_EQ(top.shadowMapSize, 1024);
    EXPECT_FLOAT_EQ(top.renderScale, 1);
    framesUntilChange(ladder, kSlowFrame);
    RendererSettings low = ladder.apply(base);
    EXPECT_FALSE(low.shadows);
    EXPECT_EQ(low.shadowMapSize, 256);
    EXPECT_FLOAT_EQ(low.renderScale, 0.6f);
    EXPECT_FLOAT_EQ(low.shadowDistance, 40) << "what the ladder does not set is kept";
    EXPECT_NE(ladder.current().describe().find("60%"), std::string::npos) << ladder.current().describe();
}

}  // namespace
