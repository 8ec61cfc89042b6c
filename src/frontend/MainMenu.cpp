/*
 * Turns button presses into calls: the confirmation panel shows at once but hides through a
 * coroutine, and the service screens go through GamesServiceScript's static calls, which do
 * nothing while no service is active.
 */
#include "frontend/MainMenu.h"

#include "frontend/GamesServiceScript.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Seq.h"
#include "platform/scene/Services.h"

namespace miasto {

void MainMenu::OpenSure() { YouSure->setActive(true); }

void MainMenu::CloseSure() { startCoroutine(Zamknij()); }

Seq MainMenu::Zamknij() {
    co_await WaitSeconds{1};
    YouSure->setActive(false);
}

void MainMenu::QuitGame() {
    if (services().scenes) services().scenes->quit();
}

void MainMenu::UIButtonActivateLeaderboard() { GamesServiceScript::ShowLeaderboardsUI(); }
void MainMenu::UIButtonActivateLeaderboard2() { GamesServiceScript::ShowLeaderboardsUI2(); }
void MainMenu::UIButtonShowAchievementsUI() { GamesServiceScript::ShowAchievementsUI(); }

}  // namespace miasto
