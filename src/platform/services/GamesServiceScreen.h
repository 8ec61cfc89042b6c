// The local games service's screens, drawn over the game: a panel with a title, the achievements
// or one leaderboard (best first, with the player's best), and a close button bound to Close.
// It follows the service's open screen every frame, so any caller that opens a screen shows it.
#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/UiElements.h"

namespace miasto {

class GamesService;
struct GamesScreen;

class GamesServiceScreen : public Component {
public:
    Ref<GameObject> panel;  // shown while the service has a screen open
    Ref<Text> title;
    Ref<Text> body;
    int rows = 8;                     // leaderboard entries listed
    std::string closeKey = "escape";  // closes the screen, as does the "Auto" button (E, controller B)

    void update() override;
    void Close();
    static void reflect(Reflector<GamesServiceScreen>& r) {
        r.field(FIELD(panel))
            .field(FIELD(title))
            .field(FIELD(body))
            .field(FIELD(rows))
            .field(FIELD(closeKey))
            .op(OP(Close));
    }

    // The texts of a screen, as the panel shows them.
    static std::string titleOf(const GamesService& service, const GamesScreen& screen);
    static std::string bodyOf(const GamesService& service, const GamesScreen& screen, int rows);
};

}  // namespace miasto
