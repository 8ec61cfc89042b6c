/*
 * Connects the game to the games service. start() sets the service up and makes it the active one;
 * the other calls look up that active service each time and do nothing while there is none. Only
 * the sign-in made by start() logs its result.
 */
#include "frontend/GamesServiceScript.h"

#include "platform/core/Log.h"
#include "platform/scene/Services.h"
#include "platform/services/GamesService.h"

namespace miasto {

void GamesServiceScript::start() {
    GamesService* service = services().games;
    if (!service) return;
    service->initialise(GamesService::ClientConfig{});
    // Comes after initialise(), so the class-level calls cannot reach the service through active()
    // before it has its configuration.
    GamesService::setActive(service);
    // The sign-in answer may arrive after this object is gone; the callback tests this reference
    // first and drops a late answer.
    Ref<GamesServiceScript> self(this);
    service->authenticate([self, service](bool ok) {
        if (!self) {
            logging::warning("games service: sign-in answer for a destroyed GamesServiceScript dropped");
            return;
        }
        if (!ok) {
            logging::info("Authentication failed");
            return;
        }
        const GamesUser user = service->localUser();
        logging::info("Authentication successful");
        logging::info("Username: " + user.name + "\nUser ID: " + user.id +
                      "\nIsUnderage: " + (user.underage ? "True" : "False"));
    });
}

void GamesServiceScript::SignIn() {
    // Passes an empty callback, so the result of this sign-in is not reported here.
    if (GamesService* service = GamesService::active()) service->authenticate({});
}

void GamesServiceScript::UnlockAchievement(const std::string& id) {
    if (GamesService* service = GamesService::active()) service->reportProgress(id, 100.0);
}

void GamesServiceScript::AddScoreToLeaderboard(const std::string& leaderboardId, int64_t score) {
    if (GamesService* service = GamesService::active()) service->reportScore(score, leaderboardId);
}

void GamesServiceScript::ShowAchievementsUI() {
    if (GamesService* service = GamesService::active()) service->showAchievementsUI();
}

void GamesServiceScript::ShowLeaderboardsUI() {
    if (GamesService* service = GamesService::active()) service->showLeaderboardUI("leaderboard_highest_rank_players");
}

void GamesServiceScript::ShowLeaderboardsUI2() {
    if (GamesService* service = GamesService::active()) service->showLeaderboardUI("leaderboard_race_champions");
}

}  // namespace miasto
