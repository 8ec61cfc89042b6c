// The games service kept on this machine, in the profile's own SQLite database (tables of its own
// beside the settings). Achievements are written once with the time of their first unlock; every
// posted score is a new row, never changed or dropped, so a board's history stays as it was posted.
// Without a database (no connection given) it keeps the same data in memory for the run.
#pragma once

#include <functional>
#include <memory>

#include "platform/services/GamesService.h"

struct sqlite3;

namespace miasto {

class LocalGamesService : public GamesService {
public:
    LocalGamesService();
    ~LocalGamesService() override;

    // Makes the tables in the given database if they are missing and loads them. The connection
    // stays the caller's; pass nullptr to run in memory. Returns false (and runs in memory) when
    // the tables cannot be made or read.
    bool open(sqlite3* db);
    void close();
    // Seconds since 1970 for the unlock and post times; tests set their own clock.
    std::function<int64_t()> clock;

    void initialise(const ClientConfig&) override { m_initialised = true; }
    void authenticate(Done done) override;
    bool signedIn() const override { return m_signedIn; }
    GamesUser localUser() const override { return m_user; }
    void reportProgress(const std::string& achievement, double percent, Done done = {}) override;
    void reportScore(int64_t score, const std::string& leaderboard, Done done = {}) override;
    void showAchievementsUI() override;
    void showLeaderboardUI(const std::string& leaderboard) override;
    void deliverCallbacks() override;
    const std::optional<GamesScreen>& openScreen() const override { return m_open; }
    void closeScreen() override { m_open.reset(); }
    std::vector<UnlockedAchievement> unlocked() const override { return m_unlocked; }
    std::vector<PostedScore> scores() const override { return m_scores; }
    const std::vector<std::string>& screens() const override { return m_screens; }

    int progressReports() const { return m_progressReports; }  // every report, repeats included

private:
    struct Db;
    void queue(Done done, bool ok);
    std::unique_ptr<Db> m_db;
    bool m_initialised = false;
    bool m_signedIn = false;
    GamesUser m_user;
    std::vector<UnlockedAchievement> m_unlocked;
    std::vector<PostedScore> m_scores;
    std::vector<std::string> m_screens;
    std::optional<GamesScreen> m_open;
    std::vector<std::pair<Done, bool>> m_pending;
    int m_progressReports = 0;
};

}  // namespace miasto
