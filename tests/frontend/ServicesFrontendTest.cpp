// The front end's service components: the social level display and its achievements, the main
// menu's quit confirmation and service screens, the advert buttons and their cool-downs.
#include "frontend/AdsManagerMoj.h"
#include "frontend/MainMenu.h"
#include "frontend/NextAdTimer.h"
#include "frontend/NextAdTimer2.h"
#include "frontend/SocialPassLevel.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TestWorld.h"
#include "platform/services/LocalGamesService.h"
#include "platform/ui/UiElements.h"

namespace miasto::test {
namespace {

// Poziom points at the separate text object, whose Text the tests read the level from.
json socialScene() {
    return {{"name", "Social"},
            {"objects",
             {{{"id", "sp"},
               {"name", "SP"},
               {"tag", "SocialPass"},
               {"components", {{{"type", "SocialPassLevel"}, {"Poziom", {{"ref", "text"}}}}}}},
              {{"id", "text"}, {"name", "Text"}, {"components", {{{"type", "Text"}}}}}}}};
}

// Achievements go by equality, not by threshold: level 20 unlocks its own one and not the one for
// level 1, and 25 unlocks none although it lies above 20. Each case gets a fresh world, so nothing
// unlocked carries over.
TEST(SocialPassLevel, ShowsTheStoredLevelAtStartAndUnlocksOnlyAtExactlyOneTwentyAndAHundred) {
    struct Case {
        int level;
        const char* unlocked;
    };
    // The first entry names Case so that the element type of the list can be deduced; the others
    // can then be plain braces.
    for (Case c : {Case{0, nullptr},
                   {1, "achievement_first_sp_points"},
                   {20, "achievement_basic_level_agent"},
                   {25, nullptr},
                   {35, nullptr},
                   {100, "achievement_medium_level_agent"}}) {
        TestWorld w;
        // The level has to be stored before the scene loads, since the display is expected to show
        // it without any call to UpdateText.
        w.store().setInt("SocialLevel", c.level);
        w.load(socialScene());
        w.frames(1);
        EXPECT_EQ(w.comp<Text>("text")->text, std::to_string(c.level));
        auto unlocked = w.engine().games().unlocked();
        // Fatal on purpose: the next lines read element 0, which must exist.
        ASSERT_EQ(unlocked.size(), c.unlocked ? 1u : 0u) << c.level;
        if (c.unlocked) {
            EXPECT_EQ(unlocked[0].id, c.unlocked);
        }
    }
}

// Reports and unlocks are counted apart: two updates at level 1 add two progress reports, while
// the list of unlocked achievements stays at one entry.
TEST(SocialPassLevel, EveryUpdateAtLevelOneReportsAgainButUnlocksOnce) {
    TestWorld w(socialScene());
    w.store().setInt("SocialLevel", 1);
    // The report counter is read through the local service type. The cast is unchecked, so it
    // holds only as long as the test engine's games service really is a LocalGamesService.
    auto& games = static_cast<LocalGamesService&>(w.engine().games());
    // Taken as a baseline, so reports made before the two calls do not count.
    const int before = games.progressReports();
    w.comp<SocialPassLevel>("sp")->UpdateText();
    w.comp<SocialPassLevel>("sp")->UpdateText();
    EXPECT_EQ(games.progressReports(), before + 2);
    EXPECT_EQ(games.unlocked().size(), 1u);
}

// The confirmation panel starts inactive, so seeing it active later proves that OpenSure did it.
json menuScene() {
    return {
        {"name", "Menu"},
        {"objects",
         {{{"id", "menu"}, {"name", "Menu"}, {"components", {{{"type", "MainMenu"}, {"YouSure", {{"ref", "sure"}}}}}}},
          {{"id", "sure"}, {"name", "YouSure"}, {"active", false}}}}};
}

// The delay runs from CloseSure at 60 frames a second. After 30 + 29 = 59 frames the panel is
// still up; two more make 61 and it is gone. The OpenSure halfway neither cancels nor restarts the
// pending close.
TEST(MainMenu, CloseSureHidesOneSecondLaterEvenIfReopenedMeanwhile) {
    TestWorld w(menuScene());
    auto* menu = w.comp<MainMenu>("menu");
    menu->OpenSure();
    EXPECT_TRUE(w.obj("sure")->activeSelf());
    menu->CloseSure();
    w.frames(30);
    EXPECT_TRUE(w.obj("sure")->activeSelf());
    menu->OpenSure();
    w.frames(29);
    EXPECT_TRUE(w.obj("sure")->activeSelf());
    w.frames(2);
    EXPECT_FALSE(w.obj("sure")->activeSelf());
    menu->QuitGame();
    EXPECT_TRUE(w.engine().quitRequested());
}

// The service lists the screens in the order they were asked for, and openScreen holds the latest
// of them, the achievements.
TEST(MainMenu, ServiceScreensOpenSignedInOrNot) {
    TestWorld w(menuScene());
    ASSERT_FALSE(w.engine().games().signedIn());
    auto* menu = w.comp<MainMenu>("menu");
    menu->UIButtonActivateLeaderboard();
    menu->UIButtonActivateLeaderboard2();
    menu->UIButtonShowAchievementsUI();
    EXPECT_EQ(
        w.engine().games().screens(),
        (std::vector<std::string>{"leaderboard_highest_rank_players", "leaderboard_race_champions", "achievements"}));
    ASSERT_TRUE(w.engine().games().openScreen().has_value());
    EXPECT_EQ(w.engine().games().openScreen()->kind, GamesScreen::Kind::Achievements);
}

// All three components sit on one object and share the two buttons: the manager hides both, and
// each timer brings back its own. The second timer gets twice the cool-down, so that the two
// returns can be told apart.
json adsScene(float cooldown) {
    auto text = [](const char* id) { return json{{"id", id}, {"name", id}, {"components", {{{"type", "Text"}}}}}; };
    return {
        {"name", "Ads"},
        {"objects",
         {{{"id", "ads"},
           {"name", "Ads"},
           {"components",
            {{{"type", "AdsManagerMoj"}, {"ButtonRewarding", {{"ref", "b1"}}}, {"ButtonRewarding2", {{"ref", "b2"}}}},
             {{"type", "NextAdTimer"},
              {"ButtonRewarding", {{"ref", "b1"}}},
              {"NextAdTimeIntSet", cooldown},
              {"NextAdTime", {{"ref", "t1"}}}},
             {{"type", "NextAdTimer2"},
              {"ButtonRewarding2", {{"ref", "b2"}}},
              {"NextAdTimeIntSet", cooldown * 2},
              {"NextAdTime", {{"ref", "t2"}}}}}}},
          {{"id", "b1"}, {"name", "B1"}},
          {{"id", "b2"}, {"name", "B2"}},
          text("t1"),
          text("t2")}}};
}

// Each result runs in its own world, because the crystal count is kept in the store and would add
// up. The last part repeats the request with no advert ready: it is logged, nothing is shown and
// nothing is paid.
TEST(AdsManagerMoj, OnlyAFinishedRewardedAdvertPaysACrystalAndHidesBothButtons) {
    for (AdResult r : {AdResult::Finished, AdResult::Skipped, AdResult::Failed}) {
        TestWorld w(adsScene(30));
        w.engine().ads().setResult(r);
        w.comp<AdsManagerMoj>("ads")->ShowRewardedAd();
        EXPECT_TRUE(w.obj("b1")->activeSelf());  // the answer comes between frames
        w.frames(1);
        const bool paid = r == AdResult::Finished;
        EXPECT_EQ(w.store().getInt("Crystals"), paid ? 1 : 0) << adResultName(r);
        EXPECT_EQ(w.obj("b1")->activeSelf(), !paid);
        EXPECT_EQ(w.obj("b2")->activeSelf(), !paid);
    }
    TestWorld w(adsScene(30));
    w.engine().ads().setReady(false);
    w.comp<AdsManagerMoj>("ads")->ShowRewardedAd();
    w.frames(1);
    EXPECT_TRUE(logged("Ads not ready for placement 'rewardedVideo'", LogLevel::Info));
    EXPECT_TRUE(w.engine().ads().shown().empty());
    EXPECT_EQ(w.store().getInt("Crystals"), 0);
}

// The score is posted apart from the advert: with none ready, the stored level 42 still reaches
// the leaderboard, and the missing advert is just logged.
TEST(AdsManagerMoj, TheDefaultAdvertPostsTheSocialLevelEvenWhenNoAdvertIsReady) {
    TestWorld w(adsScene(30));
    w.store().setInt("SocialLevel", 42);
    w.engine().ads().setReady(false);
    w.comp<AdsManagerMoj>("ads")->ShowDefaultAd();
    ASSERT_EQ(w.engine().games().scores().size(), 1u);
    EXPECT_EQ(w.engine().games().scores()[0].leaderboard, "leaderboard_highest_rank_players");
    EXPECT_EQ(w.engine().games().scores()[0].score, 42);
    EXPECT_TRUE(logged("Ads not ready for default placement", LogLevel::Info));
}

// Calls the reward directly, without an advert, to hide both buttons, then steps frame by frame
// until the first one is back. At 60 frames a second 30 s is 1800 frames, give or take one.
TEST(NextAdTimer, AHiddenButtonCountsDownAndReturnsAfterItsCooldown) {
    TestWorld w(adsScene(30));
    w.frames(1);
    w.comp<AdsManagerMoj>("ads")->F_Reward();
    std::vector<std::string> shown;
    int framesHidden = 0;
    // The cap of 4000 frames lies well above the expected 1800; it ends the loop if the button
    // never returns, and the check on framesHidden then fails.
    while (!w.obj("b1")->activeSelf() && framesHidden < 4000) {
        w.frames(1);
        ++framesHidden;
        const std::string t = w.comp<Text>("t1")->text;
        // Records a text only when it differs from the last one, so 1800 frames shrink to the 31
        // values from 30 down to 0.
        if (shown.empty() || shown.back() != t) shown.push_back(t);
    }
    EXPECT_NEAR(framesHidden, 30 * 60, 1);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "30");
    EXPECT_EQ(shown.back(), "0");
    EXPECT_EQ(shown.size(), 31u);  // 30, 29, ... 0, never "-0"
    // The timer is back at its full cool-down, ready for the next time the button is hidden.
    EXPECT_FLOAT_EQ(w.comp<NextAdTimer>("ads")->NextAdTimeInt, 30.0f);
    EXPECT_FALSE(w.obj("b2")->activeSelf());  // its own, longer cool-down
    // Together with the frames already run this passes 3600, the 60 s of the second timer.
    w.frames(30 * 60 + 2);
    EXPECT_TRUE(w.obj("b2")->activeSelf());
}

// The games service script signs in through the frame loop's callbacks.
TEST(LocalGamesService, SignInAnswersThroughTheFrameLoopsCallbacks) {
    TestWorld w(
        {{"name", "Sign"},
         {"objects", {{{"id", "gs"}, {"name", "GamesService"}, {"components", {{{"type", "GamesServiceScript"}}}}}}}});
    // The state and the answer come one frame apart: after the first frame the player is signed in
    // but nothing is logged yet, and the callback's messages appear in the second.
    EXPECT_FALSE(w.engine().games().signedIn());
    w.frames(1);
    EXPECT_TRUE(w.engine().games().signedIn());
    EXPECT_FALSE(logged("Authentication successful", LogLevel::Info));
    w.frames(1);
    EXPECT_TRUE(logged("Authentication successful", LogLevel::Info));
    EXPECT_TRUE(logged("Username: Player\nUser ID: local-player\nIsUnderage: False", LogLevel::Info));
}

}  // namespace
}  // namespace miasto::test
