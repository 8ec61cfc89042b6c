// The title screen's buttons: the quit confirmation, quitting, and the games service's
// leaderboard and achievement screens.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class Seq;

class MainMenu : public Component {
public:
    Ref<GameObject> YouSure;  // the quit confirmation panel

    void OpenSure();
    // Hides the panel 1 s later; each call runs its own wait, nothing cancels one.
    void CloseSure();
    void QuitGame();
    void UIButtonActivateLeaderboard();
    void UIButtonActivateLeaderboard2();
    void UIButtonShowAchievementsUI();

    static void reflect(Reflector<MainMenu>& r) {
        r.field(FIELD(YouSure))
            .op(OP(OpenSure))
            .op(OP(CloseSure))
            .op(OP(QuitGame))
            .op(OP(UIButtonActivateLeaderboard))
            .op(OP(UIButtonActivateLeaderboard2))
            .op(OP(UIButtonShowAchievementsUI));
    }

private:
    Seq Zamknij();
};

}  // namespace miasto
