/*
 * Counts reported checkpoint entries, repeated ones included, and overwrites the two references
 * with the latest pair.
 */
#include "platform/framework/CheckpointManager.h"

#include "platform/scene/Collider.h"
#include "platform/scene/GameObject.h"

namespace miasto {

void CheckpointManager::CheckpointEntered(Component& checkpoint, Collider& entrant) {
    ++entries;
    lastCheckpoint = &checkpoint.gameObject();
    lastEntrant = &entrant.gameObject();
}

}  // namespace miasto
