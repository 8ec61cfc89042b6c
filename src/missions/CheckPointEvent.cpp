/*
 * Passes each trigger entry to the checkpoint manager, naming this checkpoint as its source.
 */
#include "missions/CheckPointEvent.h"

#include "platform/framework/CheckpointManager.h"

namespace miasto {

void CheckPointEvent::onTriggerEnter(Collider& other) { cpManager->CheckpointEntered(*this, other); }

}  // namespace miasto
