// Places the player character ("PlayerA") when a level starts: at the initial spawn point, which the
// city first moves in front of the house entered last, or at the point of entry an exit asked for.
#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class LevelManager : public Component {
public:
    bool Misja = false;                          // a mission level: ignores the house spawn
    int CurrentSpawn = 0;                        // house number read at start
    Ref<GameObject> InitialSpawnPointobj;        // where the player starts
    std::vector<Ref<GameObject>> PointsOfEntry;  // house number n arrives at entry n
    std::string PlayerName = "PlayerA";          // the object placed at the spawn

    void start() override;

    static void reflect(Reflector<LevelManager>& r) {
        r.field(FIELD(Misja))
            .field(FIELD(CurrentSpawn))
            .field(FIELD(InitialSpawnPointobj))
            .field(FIELD(PointsOfEntry))
            .field(FIELD(PlayerName));
    }

private:
    void moveSpawnToHouse();
    void placePlayer();
};

}  // namespace miasto
