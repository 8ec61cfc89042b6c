// Three tables beside the settings: the local player, the achievements (one row each, the first
// unlock's time) and the scores (one row per post, numbered in posting order). Everything is also
// held in memory, so reads never touch the database; every change is written at once.
#include "platform/services/LocalGamesService.h"
#include "platform/core/Log.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <ctime>

namespace miasto {

namespace {

// IF NOT EXISTS lets open() run this on a profile that already has the tables. AUTOINCREMENT never
// reuses a number, so ordering by n gives the posting order.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS games_user (id TEXT PRIMARY KEY NOT NULL, name TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS games_achievements (id TEXT PRIMARY KEY NOT NULL, unlocked_at INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS games_scores (n INTEGER PRIMARY KEY AUTOINCREMENT, leaderboard TEXT NOT NULL,"
    " score INTEGER NOT NULL, posted_at INTEGER NOT NULL);";

std::string columnText(sqlite3_stmt* s, int i) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
    // The byte count is asked for after the text, as it then measures the UTF-8 form; taking the
    // length from it keeps text with embedded zero bytes whole. A NULL column gives an empty
    // string.
    return std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(s, i)));
}

}  // namespace

// Holds the prepared writes on a borrowed connection, which it never closes. The caller must
// therefore call close() on the service before closing the connection, while the statements can
// still be finalized.
struct LocalGamesService::Db {
    sqlite3* conn = nullptr;
    sqlite3_stmt* addUser = nullptr;
    sqlite3_stmt* unlock = nullptr;
    sqlite3_stmt* post = nullptr;

    // Finalizing a null statement does nothing, so a Db whose prepare() calls stopped halfway can
    // be destroyed too.
    ~Db() {
        sqlite3_finalize(addUser);
        sqlite3_finalize(unlock);
        sqlite3_finalize(post);
    }
    std::string error() const { return sqlite3_errmsg(conn); }
    bool prepare(const char* sql, sqlite3_stmt** stmt) {
        return sqlite3_prepare_v3(conn, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) == SQLITE_OK;
    }
    // Runs a write whose values are already bound. The error is read before the reset, and the
    // reset and cleared bindings leave the statement ready for the next call, after a failure as
    // well.
    bool run(sqlite3_stmt* s, const char* what) {
        const bool ok = sqlite3_step(s) == SQLITE_DONE;
        if (!ok) logging::warning(fmt::format("Games service: {} failed: {}", what, error()));
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return ok;
    }
    // Hands each row to the callback as it is stepped. A read that fails midway returns false
    // after some rows were already passed on, so the caller has to discard them.
    template <class Row> bool select(const char* sql, Row row) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(conn, sql, -1, &s, nullptr) != SQLITE_OK) return false;
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) row(s);
        sqlite3_finalize(s);
        return rc == SQLITE_DONE;
    }
};

LocalGamesService::LocalGamesService() : clock([] { return static_cast<int64_t>(std::time(nullptr)); }) {}
LocalGamesService::~LocalGamesService() = default;

// Loads into the members first and sets m_db last, so writes begin only once all three tables have
// been read. Without a connection it stays in memory and counts as success.
bool LocalGamesService::open(sqlite3* conn) {
    close();
    if (!conn) return true;
    auto db = std::make_unique<Db>();
    db->conn = conn;
    // The && chain stops at the first failure, which leaves that step's message on the connection
    // for the warning below.
    bool ok = sqlite3_exec(conn, kSchema, nullptr, nullptr, nullptr) == SQLITE_OK &&
        db->prepare("INSERT OR IGNORE INTO games_user (id, name) VALUES (?1, ?2)", &db->addUser) &&
        db->prepare("INSERT OR IGNORE INTO games_achievements (id, unlocked_at) VALUES (?1, ?2)", &db->unlock) &&
        db->prepare("INSERT INTO games_scores (leaderboard, score, posted_at) VALUES (?1, ?2, ?3)", &db->post);
    ok = ok && db->select("SELECT id, name FROM games_user ORDER BY rowid LIMIT 1", [&](sqlite3_stmt* s) {
        m_user.id = columnText(s, 0);
        m_user.name = columnText(s, 1);
    });
    ok = ok && db->select("SELECT id, unlocked_at FROM games_achievements ORDER BY rowid", [&](sqlite3_stmt* s) {
        m_unlocked.push_back({columnText(s, 0), sqlite3_column_int64(s, 1)});
    });
    ok = ok && db->select("SELECT leaderboard, score, posted_at FROM games_scores ORDER BY n", [&](sqlite3_stmt* s) {
        m_scores.push_back({columnText(s, 0), sqlite3_column_int64(s, 1), sqlite3_column_int64(s, 2)});
    });
    if (!ok) {
        logging::warning(
            fmt::format("Games service: the profile's tables cannot be used ({}); achievements and scores are kept for "
                        "this run only",
                        db->error()));
        // Drops whatever rows were loaded before the failure, so the run starts empty rather than
        // with part of a profile.
        close();
        return false;
    }
    m_db = std::move(db);
    return true;
}

// Forgets the profile's data and the sign-in, but leaves queued callbacks in place; they are still
// delivered afterwards.
void LocalGamesService::close() {
    m_db.reset();
    m_user = {};
    m_unlocked.clear();
    m_scores.clear();
    m_signedIn = false;
}

void LocalGamesService::queue(Done done, bool ok) {
    if (done) m_pending.push_back({std::move(done), ok});
}

void LocalGamesService::authenticate(Done done) {
    bool ok = true;
    // An empty id means no player was loaded, so the fixed local one is made and stored; later
    // sign-ins reuse it.
    if (m_user.id.empty()) {
        m_user = {"Player", "local-player", false};
        if (m_db) {
            sqlite3_bind_text(m_db->addUser, 1, m_user.id.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(m_db->addUser, 2, m_user.name.c_str(), -1, SQLITE_TRANSIENT);
            ok = m_db->run(m_db->addUser, "keeping the local player");
        }
    }
    // Signed in even if the row could not be written; the callback then gets false while the
    // player is kept for this run.
    m_signedIn = true;
    queue(std::move(done), ok);
}

void LocalGamesService::reportProgress(const std::string& achievement, double percent, Done done) {
    ++m_progressReports;
    // Partial progress is not stored: 99.9 reports success and changes nothing. A repeated unlock
    // ends here too, which keeps the first time.
    if (percent < 100.0 || isUnlocked(achievement)) return queue(std::move(done), true);
    // Read once, so the row and the copy in memory carry the same time.
    const int64_t at = clock();
    bool ok = true;
    if (m_db) {
        sqlite3_bind_text(m_db->unlock, 1, achievement.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(m_db->unlock, 2, at);
        ok = m_db->run(m_db->unlock, "unlocking an achievement");
    }
    // Added even when the write failed, so the achievement counts as unlocked for this run
    // although the callback gets false.
    m_unlocked.push_back({achievement, at});
    queue(std::move(done), ok);
}

void LocalGamesService::reportScore(int64_t score, const std::string& leaderboard, Done done) {
    const int64_t at = clock();
    bool ok = true;
    if (m_db) {
        sqlite3_bind_text(m_db->post, 1, leaderboard.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(m_db->post, 2, score);
        sqlite3_bind_int64(m_db->post, 3, at);
        ok = m_db->run(m_db->post, "posting a score");
    }
    // Appended at the end, matching the ORDER BY n of a later load, so ties rank the same after a
    // restart.
    m_scores.push_back({leaderboard, score, at});
    queue(std::move(done), ok);
}

void LocalGamesService::showAchievementsUI() {
    m_screens.push_back("achievements");
    m_open = GamesScreen{GamesScreen::Kind::Achievements, {}};
}

void LocalGamesService::showLeaderboardUI(const std::string& leaderboard) {
    // The history records a board by its id, where the achievements screen uses a fixed word.
    // Opening a screen replaces the one already open.
    m_screens.push_back(leaderboard);
    m_open = GamesScreen{GamesScreen::Kind::Leaderboard, leaderboard};
}

void LocalGamesService::deliverCallbacks() {
    // Taken over before the loop, so a callback that reports again queues for the next delivery
    // and cannot invalidate this iteration.
    auto pending = std::move(m_pending);
    m_pending.clear();
    for (auto& [fn, ok] : pending) fn(ok);
}

}  // namespace miasto
