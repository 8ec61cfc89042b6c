/*
 * Holds the fixed achievement and leaderboard tables, the pointer to the active service, and the
 * queries that work the same for every service. The queries are built on the virtual scores() and
 * unlocked(), so an implementation supplies the raw lists and gets ranking, best score and unlock
 * checks from here.
 */
#include "platform/services/GamesService.h"

#include <algorithm>

namespace miasto {

namespace {
// Not owned, and null until setActive() is called; whoever sets it must replace or clear it before
// that service is destroyed.
GamesService* g_active = nullptr;
}

const std::vector<AchievementInfo>& knownAchievements() {
    static const std::vector<AchievementInfo> list = {
        {"achievement_first_sp_points", "First social points", "Reach social level 1."},
        {"achievement_basic_level_agent", "Basic level agent", "Reach social level 20."},
        {"achievement_medium_level_agent", "Medium level agent", "Reach social level 100."},
    };
    return list;
}

const std::vector<LeaderboardInfo>& knownLeaderboards() {
    static const std::vector<LeaderboardInfo> list = {
        {"leaderboard_highest_rank_players", "Highest rank players", ScoreOrder::HigherIsBetter, "SP"},
        {"leaderboard_race_champions", "Race champions", ScoreOrder::LowerIsBetter, "s"},
    };
    return list;
}

const LeaderboardInfo* findLeaderboard(const std::string& id) {
    // The list is static and never changes, so the returned pointer stays valid; an unknown id
    // gives null.
    for (const auto& b : knownLeaderboards())
        if (id == b.id) return &b;
    return nullptr;
}

GamesService* GamesService::active() { return g_active; }
void GamesService::setActive(GamesService* service) { g_active = service; }

std::vector<PostedScore> GamesService::ranked(const std::string& leaderboard) const {
    std::vector<PostedScore> out;
    for (const PostedScore& s : scores())
        if (s.leaderboard == leaderboard) out.push_back(s);
    const LeaderboardInfo* info = findLeaderboard(leaderboard);
    // A board missing from the table is ranked highest first.
    const bool lower = info && info->order == ScoreOrder::LowerIsBetter;
    // The sort must be stable to keep posting order among ties: race times 62, 58, 62 become 58,
    // then the two 62s as posted.
    std::stable_sort(out.begin(), out.end(), [lower](const PostedScore& a, const PostedScore& b) {
        return lower ? a.score < b.score : a.score > b.score;
    });
    return out;
}

std::optional<int64_t> GamesService::best(const std::string& leaderboard) const {
    auto r = ranked(leaderboard);
    if (r.empty()) return std::nullopt;
    return r.front().score;
}

bool GamesService::isUnlocked(const std::string& achievement) const {
    auto u = unlocked();
    return std::any_of(u.begin(), u.end(), [&](const UnlockedAchievement& a) { return a.id == achievement; });
}

}  // namespace miasto
