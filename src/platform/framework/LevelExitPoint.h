// A zone that takes the player to the next level; it can show an advert on the way out and marks
// the end of the first mission.
#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class LevelExitPoint : public Component {
public:
    std::string LevelName;          // the level to load
    bool UsePointsOfEntry = false;  // arrive at a point of entry of the next level
    int PointOfEntryIndex = 0;      // which one
    bool WyjscieZaReklame = false;  // show an advert when leaving
    bool PierwszaMisja = false;     // this exit ends the first mission
    bool AutoActivation = true;     // the player walking in is enough

    void GoToNextLevel();
    void ShowDefaultAd();
    void onTriggerEnter(Collider& other) override;

    static void reflect(Reflector<LevelExitPoint>& r) {
        r.field(FIELD(LevelName))
            .field(FIELD(UsePointsOfEntry))
            .field(FIELD(PointOfEntryIndex))
            .field(FIELD(WyjscieZaReklame))
            .field(FIELD(PierwszaMisja))
            .field(FIELD(AutoActivation))
            .op(OP(GoToNextLevel))
            .op(OP(ShowDefaultAd));
    }
};

}  // namespace miasto
