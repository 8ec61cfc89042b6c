#pragma once

namespace miasto {
// The conversation pieces: assignments, the dialogue system, the standard panel, the quest log.
void registerDialogueTypes();
}  // namespace miasto
