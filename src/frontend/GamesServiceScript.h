// Signs the player in to the games service when its object starts, and offers the game's calls
// to the service as class-level operations any component makes without a reference. Every call
// is fire and forget: the service's answers are ignored, failures are silent.
#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class GamesServiceScript : public Component {
public:
    void start() override;
    void SignIn();

    static void UnlockAchievement(const std::string& id);
    static void AddScoreToLeaderboard(const std::string& leaderboardId, int64_t score);
    static void ShowAchievementsUI();
    static void ShowLeaderboardsUI();   // leaderboard_highest_rank_players
    static void ShowLeaderboardsUI2();  // leaderboard_race_champions

    static void reflect(Reflector<GamesServiceScript>& r) { r.op(OP(SignIn)); }
};

}  // namespace miasto
