// The local games service in the profile's database: achievements once with their first time,
// every score kept in posting order across runs, boards ranked by their own order, and the
// screens shown as a panel that closes.
#include <sqlite3.h>

#include "platform/scene/GameObject.h"
#include "platform/scene/TestWorld.h"
#include "platform/services/GamesServiceScreen.h"
#include "platform/services/LocalGamesService.h"
#include "platform/store/SettingsStore.h"

namespace miasto::test {
namespace {

// Two runs of the game are played out on one profile file: the inner block writes and then
// destroys its store and service, and the second half opens new ones on the same path. What the
// later checks see must therefore have come from the file, not from memory.
TEST(LocalGamesService, KeepsAchievementsAndEveryScoreBesideTheSettingsAcrossRuns) {
    TempDir dir;
    const std::string file = dir.file("profile.db");
    {
        SettingsStore store;
        ASSERT_TRUE(store.open(file));
        store.setInt("LicznikKasy", 7);
        // Declared after the store, so it is destroyed first, while the store whose connection it
        // was given still exists.
        LocalGamesService games;
        ASSERT_TRUE(games.open(store.connection()));
        int64_t now = 1000;
        // The lambda reads now by reference, so changing the variable moves the service's clock;
        // the two reports of the same achievement get the times 1000 and 2000.
        games.clock = [&] { return now; };
        games.reportProgress("achievement_first_sp_points", 100.0);
        now = 2000;
        games.reportProgress("achievement_first_sp_points", 100.0);   // again: the first time stays
        games.reportProgress("achievement_basic_level_agent", 50.0);  // not complete: not unlocked
        for (int64_t s : {40, 31, 35}) games.reportScore(s, "leaderboard_race_champions");
        games.reportScore(3, "leaderboard_highest_rank_players");
        games.reportScore(9, "leaderboard_highest_rank_players");
    }
    SettingsStore store;
    ASSERT_TRUE(store.open(file));
    EXPECT_EQ(store.getInt("LicznikKasy"), 7);
    EXPECT_EQ(store.all().size(), 1u);  // the service's tables are not profile keys
    LocalGamesService games;
    ASSERT_TRUE(games.open(store.connection()));
    ASSERT_EQ(games.unlocked().size(), 1u);
    EXPECT_EQ(games.unlocked()[0].id, "achievement_first_sp_points");
    EXPECT_EQ(games.unlocked()[0].unlockedAt, 1000);
    std::vector<int64_t> posted;
    for (const auto& s : games.scores()) posted.push_back(s.score);
    // One list for both boards, in posting order: the race times stay 40, 31, 35 although their
    // ranking differs, and the rank scores 3 and 9 follow.
    EXPECT_EQ(posted, (std::vector<int64_t>{40, 31, 35, 3, 9}));
    std::vector<int64_t> race;
    for (const auto& s : games.ranked("leaderboard_race_champions")) race.push_back(s.score);
    EXPECT_EQ(race, (std::vector<int64_t>{31, 35, 40}));  // lower times rank first
    EXPECT_EQ(games.best("leaderboard_race_champions"), 31);
    // This board ranks the other way round from the race: of 3 and 9 the higher is the best.
    EXPECT_EQ(games.best("leaderboard_highest_rank_players"), 9);
    // A board without scores gives no value at all, so it cannot be mistaken for a best score of
    // 0.
    EXPECT_FALSE(games.best("no_such_board").has_value());
}

TEST(GamesServiceScreen, ShowsTheOpenScreenUntilClosed) {
    TestWorld w({{"name", "Screen"},
                 {"objects",
                  {{{"id", "screen"},
                    {"name", "Screen"},
                    {"components",
                     {{{"type", "GamesServiceScreen"},
                       {"panel", {{"ref", "panel"}}},
                       {"title", {{"ref", "title"}}},
                       {"body", {{"ref", "body"}}}}}}},
                   {{"id", "panel"},
                    {"name", "Panel"},
                    {"active", false},
                    {"children",
                     {{{"id", "title"}, {"name", "Title"}, {"components", {{{"type", "Text"}}}}},
                      {{"id", "body"}, {"name", "Body"}, {"components", {{{"type", "Text"}}}}}}}}}}});
    GamesService& games = w.engine().games();
    games.reportScore(44, "leaderboard_race_champions");
    games.reportScore(29, "leaderboard_race_champions");
    // The request only reaches the panel when a frame runs, which is why each change of screen in
    // this test is followed by one frame before the panel or its texts are checked.
    games.showLeaderboardUI("leaderboard_race_champions");
    w.frames(1);
    EXPECT_TRUE(w.obj("panel")->activeSelf());
    EXPECT_EQ(w.comp<Text>("title")->text, "Race champions");
    // The times were posted as 44 and then 29; the board lists the lower one first and also names
    // it as the player's best.
    const std::string body = w.comp<Text>("body")->text;
    EXPECT_LT(body.find("1.  29 s"), body.find("2.  44 s"));
    EXPECT_NE(body.find("Your best: 29 s"), std::string::npos);

    w.comp<GamesServiceScreen>("screen")->Close();
    w.frames(1);
    EXPECT_FALSE(w.obj("panel")->activeSelf());
    EXPECT_FALSE(games.openScreen().has_value());

    games.reportProgress("achievement_first_sp_points", 100);
    // The same panel and texts now serve the achievements: the completed one is ticked, and one
    // never reported is still listed with an empty box.
    games.showAchievementsUI();
    w.frames(1);
    EXPECT_EQ(w.comp<Text>("title")->text, "Achievements");
    EXPECT_NE(w.comp<Text>("body")->text.find("[x] First social points"), std::string::npos);
    EXPECT_NE(w.comp<Text>("body")->text.find("[  ] Basic level agent"), std::string::npos);
    // The list of screens keeps those already closed, in the order they were opened.
    EXPECT_EQ(games.screens(), (std::vector<std::string>{"leaderboard_race_champions", "achievements"}));
    // Escape must have the same effect as Close: the panel is hidden and the service no longer
    // reports an open screen.
    w.engine().input().tapKey("escape");
    w.frames(1);
    EXPECT_FALSE(w.obj("panel")->activeSelf());
    EXPECT_FALSE(games.openScreen().has_value());
}

}  // namespace
}  // namespace miasto::test
