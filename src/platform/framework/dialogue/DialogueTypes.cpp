/*
 * Adds the dialogue component types to the shared type registry by name; the conversation field
 * traits are included so that DialogueAssignment's reflected conversation can be loaded, dumped
 * and copied.
 */
#include "platform/framework/dialogue/DialogueTypes.h"

#include "platform/framework/dialogue/ConversationField.h"
#include "platform/framework/dialogue/DialogueAssignment.h"
#include "platform/framework/dialogue/DialogueSystem.h"
#include "platform/framework/dialogue/DialogueUi.h"
#include "platform/framework/dialogue/QuestLog.h"

namespace miasto {
void registerDialogueTypes() {
    auto& t = TypeRegistry::instance();
    t.add<DialogueAssignment>("DialogueAssignment");
    t.add<DialogueSystem>("DialogueSystem");
    t.add<DialogueUi>("DialogueUi");
    t.add<QuestLog>("QuestLog");
}
}  // namespace miasto
