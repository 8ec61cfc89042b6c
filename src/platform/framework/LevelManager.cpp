/*
 * Settles where the player stands when a level begins. The stored house number may first move the
 * spawn object itself, then the player is put on that object or on the entry an exit left in the
 * game manager state. The order matters because placePlayer reads the spawn's position after the
 * move.
 */
#include "platform/framework/LevelManager.h"

#include "platform/core/Log.h"
#include "platform/framework/GameManager.h"
#include "platform/scene/Scene.h"
#include "platform/store/ProfileKeys.h"
#include "platform/store/SettingsStore.h"

namespace miasto {

void LevelManager::start() {
    // The game's step comes before the framework's own start.
    moveSpawnToHouse();
    placePlayer();
}

void LevelManager::moveSpawnToHouse() {
    if (Misja) return;
    CurrentSpawn = services().store ? services().store->getInt(ProfileKeys::NumerDomu) : 0;
    GameObject* spawn = InitialSpawnPointobj.get();
    if (CurrentSpawn == 0 || !spawn) return;
    // House 0 means no house, so with four entries the numbers 1 to 3 are usable and 4 falls to
    // the warning.
    if (CurrentSpawn < 0 || CurrentSpawn >= static_cast<int>(PointsOfEntry.size()) || !PointsOfEntry[CurrentSpawn]) {
        logging::warning("house number " + std::to_string(CurrentSpawn) + " has no point of entry in " +
                         scene().name() + "; the player starts at the default spawn");
        return;
    }
    // Only the position moves; the player still faces the way the spawn object does.
    spawn->transform().setPosition(PointsOfEntry[CurrentSpawn]->transform().position());
}

void LevelManager::placePlayer() {
    GameObject* player = scene().find(PlayerName);
    if (!player) return;
    GameObject* target = InitialSpawnPointobj.get();
    // An exit that named a point of entry wins once over the default spawn.
    GameManagerState& gm = gameManager(services());
    if (gm.nextPointOfEntry >= 0) {
        int n = gm.nextPointOfEntry;
        // Cleared before the index is checked, so even a bad one is used up and cannot affect a
        // later level.
        gm.nextPointOfEntry = -1;
        if (n < static_cast<int>(PointsOfEntry.size()) && PointsOfEntry[n])
            target = PointsOfEntry[n].get();
        else
            logging::warning("point of entry " + std::to_string(n) + " does not exist in " + scene().name());
    }
    if (!target) return;
    player->transform().setPositionAndRotation(target->transform().position(), target->transform().rotation());
}

}  // namespace miasto
