// The online games service as the game sees it: sign-in, achievements, leaderboards and the
// service's own screens. The game talks only to this interface; LocalGamesService keeps everything
// in the profile's database, and a networked service could take its place behind the same calls.
// Every answer comes back through deliverCallbacks(), which the frame loop runs between frames.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace miasto {

// The ids the game uses and how the service knows them. The local service uses the names as values.
struct AchievementInfo {
    const char* id;
    const char* title;
    const char* description;
};
enum class ScoreOrder { HigherIsBetter, LowerIsBetter };
struct LeaderboardInfo {
    const char* id;
    const char* title;
    ScoreOrder order;
    const char* unit;  // shown after each score
};
const std::vector<AchievementInfo>& knownAchievements();
const std::vector<LeaderboardInfo>& knownLeaderboards();
const LeaderboardInfo* findLeaderboard(const std::string& id);

struct GamesUser {
    std::string name;
    std::string id;
    bool underage = false;
};

// What a service screen shows: either the achievements or one leaderboard.
struct GamesScreen {
    enum class Kind { Achievements, Leaderboard } kind = Kind::Achievements;
    std::string leaderboard;  // for Kind::Leaderboard
};

struct UnlockedAchievement {
    std::string id;
    int64_t unlockedAt = 0;  // seconds since 1970, when first unlocked
};
struct PostedScore {
    std::string leaderboard;
    int64_t score = 0;
    int64_t postedAt = 0;
};

class GamesService {
public:
    using Done = std::function<void(bool ok)>;
    struct ClientConfig {};  // the local service needs no settings; a networked one would

    virtual ~GamesService() = default;

    // The service the game's static helpers talk to; the engine makes its own service active.
    static GamesService* active();
    static void setActive(GamesService* service);

    virtual void initialise(const ClientConfig& config) = 0;
    virtual void authenticate(Done done) = 0;
    virtual bool signedIn() const = 0;
    virtual GamesUser localUser() const = 0;
    // 100 % unlocks; an achievement unlocked before stays unlocked with its first time.
    virtual void reportProgress(const std::string& achievement, double percent, Done done = {}) = 0;
    virtual void reportScore(int64_t score, const std::string& leaderboard, Done done = {}) = 0;
    virtual void showAchievementsUI() = 0;
    virtual void showLeaderboardUI(const std::string& leaderboard) = 0;
    virtual void deliverCallbacks() = 0;

    // The screen the service shows over the game, if any, and closing it.
    virtual const std::optional<GamesScreen>& openScreen() const = 0;
    virtual void closeScreen() = 0;

    // What the service holds: unlocked achievements in the order they were unlocked, every score
    // in the order it was posted, and each screen opened this run.
    virtual std::vector<UnlockedAchievement> unlocked() const = 0;
    virtual std::vector<PostedScore> scores() const = 0;
    virtual const std::vector<std::string>& screens() const = 0;

    // A leaderboard's scores best first (the board's own order; ties keep posting order).
    std::vector<PostedScore> ranked(const std::string& leaderboard) const;
    std::optional<int64_t> best(const std::string& leaderboard) const;
    bool isUnlocked(const std::string& achievement) const;
};

}  // namespace miasto
