/*
 * Fills a conversation that has a name but no nodes from its file, and picks the speaker's name.
 */
#include "platform/framework/dialogue/DialogueAssignment.h"

#include <filesystem>

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"

namespace miasto {

void DialogueAssignment::awake() {
    if (conversation.name.empty() || !conversation.nodes.empty()) return;
    std::string dir = std::filesystem::path(scene().file()).parent_path().string();
    std::string error = loadNamedConversation(dir, conversation);
    // After an error the nodes stay empty, and DialogueSystem::Begin then warns and does not
    // start.
    if (!error.empty()) logging::error(describe() + ": conversation " + error);
}

const std::string& DialogueAssignment::speaker() const { return alias.empty() ? gameObject().name() : alias; }

}  // namespace miasto
