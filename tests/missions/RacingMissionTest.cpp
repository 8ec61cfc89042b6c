// The race as the player meets it: the briefing on getting in, the clock from gate 1, the win
// against the time to beat, the loss at 60 s, and what leaving the car does at each stage.
#include "frontend/SocialPassLevel.h"
#include "missions/CharacterRacingMission.h"
#include "missions/MissionFixture.h"
#include "missions/NavigationArrows.h"
#include "platform/audio/AudioLog.h"
#include "platform/scene/GameObject.h"
#include "vehicles/CharacterEnterCar.h"
#include "vehicles/CharacterEnterCarKola.h"

namespace miasto::test {
namespace {

// Builds the scene with one race in it. The recordTime given here lands in the component's own
// RecordTime field, while the kept record lives in the store under the same name, so a test can
// set the two apart. The gateFx object gives gate feedback a clip named "gate", which is what
// gateSounds counts.
json raceScene(int recordTime = 0, const std::string& car = "car") {
    json m = missionFields("CharacterRacingMission", car);
    m["MyTextYouLose"] = "Lost";
    m["MyTextAreaLose"] = "Too slow";
    m["RecordTime"] = recordTime;
    m["TimerText"] = {{"ref", "timerText"}};
    m["RecordTimerText"] = {{"ref", "recordText"}};
    m["Timer"] = {{"ref", "timer"}};
    m["GateFeedbacks"] = {{"ref", "gateFx"}};
    return missionScene(
        {{{"id", "race"}, {"name", "Race"}, {"components", {m}}},
         {{"id", "gateFx"},
          {"name", "GateFx"},
          {"components", {{{"type", "FeedbackPlayer"}}, {{"type", "FeedbackSound"}, {"Sfx", "gate"}}}}}});
}

struct Race {
    explicit Race(int recordTime = 0, const std::string& car = "car", int storedRecord = 0) {
        // Written before the load, so the mission already finds it when it starts. A 0 writes no
        // key at all, which lets a test tell "no record" from a record of 0 with hasKey.
        if (storedRecord) w.store().setInt("RecordTime", storedRecord);
        w.load(raceScene(recordTime, car));
        w.frames(1);
    }
    TestWorld w;
    CharacterRacingMission& race() { return *w.comp<CharacterRacingMission>("race"); }
    GameObject* arrowTarget() { return w.comp<NavigationArrows>("arrow")->target.get(); }
    bool active(const char* id) { return w.obj(id)->activeSelf(); }
    // The tests use 1 for getting in and 2 for getting out. The mission reacts only in the next
    // frame that runs, so a call is followed by frames or seconds before anything is checked.
    void drive(int state) {
        if (w.obj("car")) w.comp<CharacterEnterCar>("car")->Autodziala = state;
    }
    void driveWheeled(int state) { w.comp<CharacterEnterCarKola>("wcar")->Autodziala = state; }
    // Hiding a gate is what the mission reads as driving through it, so no car has to move. It
    // also means that anything else that hides a gate counts as a pass.
    void pass(const char* gate) { w.obj(gate)->setActive(false); }
    // Runs whole frames at 60 a second, rounded to the nearest, and returns the time really
    // simulated: 0.5 gives 30 frames and 0.5 s.
    double seconds(double s) {
        int n = static_cast<int>(s * 60 + 0.5);
        w.frames(n);
        return n / 60.0;
    }
    // Through all three gates, the clock showing `finish` when gate 3 is found passed.
    void finishIn(float finish) {
        drive(1);
        // This frame shows the gates. Were gate 1 hidden before it, getting in would bring the
        // gate back and the pass would be lost.
        w.frames(1);
        pass("g1");
        w.frames(1);
        pass("g2");
        // Set after gate 1 has started the clock. Gates 2 and 3 then fall in the same single
        // frame, so at most about 0.017 s can be added: 31.9 stays under 32.
        race().time = finish;
        pass("g3");
        w.frames(1);
    }
    std::string text(const char* id) { return w.comp<Text>(id)->text; }
    int gateSounds() {
        int n = 0;
        // Adds 1 for each "gate" event that starts or changes a sound. The log is never cleared
        // here, so the result is a running total since the scene was loaded.
        for (const SoundEvent& e : w.engine().audio().events())
            n += e.clip == "gate" && e.kind != SoundEvent::Kind::Stop;
        return n;
    }
};

TEST(RacingMission, GettingInShowsTheBriefingAndTheGatesAtOnceAndTheClockWaitsForGate1) {
    Race r;
    EXPECT_FALSE(r.active("timer"));
    EXPECT_EQ(r.text("recordText"), "32");  // a scene value of 0 makes the time to beat 32
    r.drive(1);
    r.w.frames(1);
    EXPECT_TRUE(r.active("info"));
    EXPECT_EQ(r.text("title"), "Race");
    EXPECT_TRUE(r.active("g1") && r.active("g2") && r.active("g3"));
    EXPECT_FALSE(r.active("icon"));
    EXPECT_EQ(r.arrowTarget(), r.w.obj("g1"));
    EXPECT_FALSE(r.active("timer"));
    r.seconds(3.0);
    EXPECT_FALSE(r.active("info"));
    // Three seconds close the briefing but leave the clock at 0, because gate 1 still stands.
    EXPECT_FLOAT_EQ(r.race().time, 0.0f);

    r.pass("g1");
    r.seconds(1.0);
    EXPECT_TRUE(r.active("timer"));
    // The tolerance is a little over one frame, so the clock may start in the frame that finds the
    // gate passed or in the next.
    EXPECT_NEAR(r.race().time, 1.0f, 0.02f);
    EXPECT_EQ(r.text("timerText"), "1");
    EXPECT_EQ(r.arrowTarget(), r.w.obj("g2"));
    r.pass("g2");
    r.w.frames(1);
    EXPECT_EQ(r.arrowTarget(), r.w.obj("g3"));
    r.w.frames(30);
    EXPECT_EQ(r.gateSounds(), 2);  // once per gate passed, not once per frame
}

// One finish and the two sources of the time to beat. A recordScene of 0 means 32 whatever is
// stored; any other value makes the stored record count.
struct Finish {
    float time;
    int recordScene;
    int recordStored;
    bool win;
};

class RaceFinish : public ::testing::TestWithParam<Finish> {};

TEST_P(RaceFinish, AgainstTheTimeToBeat) {
    const Finish f = GetParam();
    Race r(f.recordScene, "car", f.recordStored);
    r.finishIn(f.time);
    EXPECT_EQ(r.arrowTarget(), nullptr);
    r.seconds(1.0);
    // The payout comes in steps. Money, level and title are there after one second; the record and
    // the leaderboard score are checked only after the three further seconds below.
    EXPECT_EQ(r.w.store().getInt("LicznikKasy"), f.win ? 500 : 0);
    EXPECT_EQ(r.w.store().getInt("SocialLevel"), f.win ? 1 : 0);
    EXPECT_EQ(r.text("title"), f.win ? "Won" : "Lost");
    r.seconds(3.0);
    EXPECT_EQ(r.race().won(), f.win);
    // The record is kept in whole seconds, cut off and not rounded: 31.9 is stored as 31. A loss
    // leaves the old value alone.
    EXPECT_EQ(r.w.store().getInt("RecordTime"), f.win ? static_cast<int>(f.time) : f.recordStored);
    // A win changes the store but not the running mission's field: 20.5 against 25 stores 20 while
    // the field still says 25.
    EXPECT_EQ(r.race().RecordTime, f.recordScene ? f.recordStored : 32);
    EXPECT_EQ(r.w.engine().games().scores().size(), f.win ? 1u : 0u);
    if (f.win) {
        EXPECT_EQ(r.w.engine().games().scores()[0].leaderboard, "leaderboard_race_champions");
        EXPECT_EQ(r.w.engine().games().scores()[0].score, static_cast<int>(f.time));
        EXPECT_TRUE(r.w.engine().games().isUnlocked("achievement_first_sp_points"));  // level 0 -> 1
    }
}

// Only a strictly smaller time wins, so 32.0 against 32 and 25.0 against 25 both lose.
INSTANTIATE_TEST_SUITE_P(Times, RaceFinish,
                         ::testing::Values(Finish{31.9f, 0, 0, true}, Finish{32.0f, 0, 0, false},
                                           Finish{20.5f, 1, 25, true}, Finish{25.0f, 1, 25, false},
                                           // a scene value set but no stored record: nothing beats 0
                                           Finish{3.0f, 7, 0, false}));

TEST(RacingMission, AWonRaceIsFinal) {
    Race r;
    r.finishIn(10);
    r.seconds(5);
    ASSERT_TRUE(r.race().won());
    r.drive(2);
    r.w.frames(2);
    r.drive(1);
    r.w.frames(10);
    EXPECT_FALSE(r.active("info"));
    EXPECT_EQ(r.w.store().getInt("LicznikKasy"), 500);
}

TEST(RacingMission, LeavingTheCarDuringThePayoutKeepsTheTimeThatWon) {
    Race r;
    r.finishIn(12.7f);
    r.seconds(2.0);
    r.drive(2);  // the reset zeroes the clock before the record is kept
    r.seconds(3.0);
    // The clock is already back at 0 here, so the winning time must have been put aside at the
    // finish: 12.7 gives 12 in both the store and the score.
    EXPECT_EQ(r.w.store().getInt("RecordTime"), 12);
    ASSERT_EQ(r.w.engine().games().scores().size(), 1u);
    EXPECT_EQ(r.w.engine().games().scores()[0].score, 12);
}

TEST(RacingMission, SixtySecondsAfterGate1LoseOnceAndTheNextAttemptsHaveNoLimit) {
    Race r;
    r.drive(1);
    r.w.frames(1);
    r.pass("g1");
    r.race().time = 59.99f;
    // Two frames add about 0.033 s and carry 59.99 past 60.
    r.w.frames(2);
    EXPECT_TRUE(r.race().blokowaczprzegrales);
    r.seconds(1.0);
    EXPECT_TRUE(r.active("info"));
    EXPECT_EQ(r.text("title"), "Lost");
    EXPECT_EQ(r.gateSounds(), 1);
    r.seconds(3.0);
    EXPECT_FALSE(r.active("info"));
    EXPECT_FALSE(r.active("g2") || r.active("g3"));
    EXPECT_EQ(r.arrowTarget(), nullptr);
    r.w.frames(2);
    EXPECT_EQ(r.gateSounds(), 3);  // the loss hid gates 2 and 3: still in the car, they count as passed

    r.drive(2);
    r.w.frames(2);
    r.drive(1);
    r.w.frames(1);
    r.pass("g1");
    // Well past the limit that ended the first attempt, and given the same two frames that were
    // enough to lose then.
    r.race().time = 70;
    r.w.frames(2);
    EXPECT_FALSE(r.race().blokowaczmisji2);  // no limit any more: only the time to beat at gate 3
}

// The danger is a delayed loss that hides the gates of a new attempt. Hidden gates count as
// passed, and with the clock at 0 that would beat 32 and pay out.
TEST(RacingMission, ALossStillPendingDoesNotHandTheNextAttemptAZeroTimeWin) {
    Race r;
    r.finishIn(40);  // slower than 32: lost
    r.seconds(0.5);
    r.drive(2);
    r.w.frames(3);
    r.drive(1);  // back in before the loss has hidden the gates
    r.w.frames(1);
    EXPECT_TRUE(r.active("g1") && r.active("g2") && r.active("g3"));
    // Longer than the four seconds in which a loss has played out in the tests above, so a
    // leftover step would have shown itself.
    r.seconds(5.0);
    EXPECT_TRUE(r.active("g1") && r.active("g2") && r.active("g3"));
    EXPECT_EQ(r.arrowTarget(), r.w.obj("g1"));
    EXPECT_EQ(r.w.store().getInt("LicznikKasy"), 0);
    EXPECT_FALSE(r.w.store().hasKey("RecordTime"));
    EXPECT_TRUE(r.w.engine().games().scores().empty());
}

TEST(RacingMission, LeavingMidRaceResetsTheAttemptTheWheeledCarKeepsTheArrow) {
    for (const std::string car : {"car", "wcar"}) {
        SCOPED_TRACE(car);
        Race r(0, car);
        auto drive = [&](int s) { car == "car" ? r.drive(s) : r.driveWheeled(s); };
        drive(1);
        r.w.frames(1);
        r.pass("g1");
        // Lets the clock move off 0, so that the 0 checked below can only come from the reset.
        r.seconds(2.0);
        drive(2);
        r.w.frames(1);
        EXPECT_FLOAT_EQ(r.race().time, 0.0f);
        EXPECT_FALSE(r.race().blokowaczmisji);
        EXPECT_FALSE(r.active("timer"));
        EXPECT_FALSE(r.active("info"));
        // Both cars reset the clock and the timer, but only leaving the hover car clears the
        // arrow; the wheeled car leaves it on gate 2.
        EXPECT_EQ(r.arrowTarget(), car == "car" ? nullptr : r.w.obj("g2"));
    }
}

}  // namespace
}  // namespace miasto::test
