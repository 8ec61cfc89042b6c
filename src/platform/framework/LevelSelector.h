// The first scene's buttons: go to the city, or on a fresh profile offer the choice of a male or a
// female character first; restart and reload the current level.
#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class LevelSelector : public Component {
public:
    std::string LevelName;       // the level to load
    Ref<GameObject> postac;      // the default character display
    Ref<GameObject> facet;       // the male choice
    Ref<GameObject> dziewczyna;  // the female choice
    Ref<GameObject> Canvas1;     // the panel with the start button
    Ref<GameObject> Canvas2;     // the panel with the character choice
    int Numergry = 0;            // "NumerGry" as read last

    void GoToLevel();
    void GoToLevelFacet();
    void GoToLevelDziewczyna();
    void RestartLevel();
    void ReloadLevel();

    static void reflect(Reflector<LevelSelector>& r) {
        r.field(FIELD(LevelName))
            .field(FIELD(postac))
            .field(FIELD(facet))
            .field(FIELD(dziewczyna))
            .field(FIELD(Canvas1))
            .field(FIELD(Canvas2))
            .field(FIELD(Numergry))
            .op(OP(GoToLevel))
            .op(OP(GoToLevelFacet))
            .op(OP(GoToLevelDziewczyna))
            .op(OP(RestartLevel))
            .op(OP(ReloadLevel));
    }
};

}  // namespace miasto
