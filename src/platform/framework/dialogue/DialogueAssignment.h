// The conversation an NPC (or anything) offers, and the alias that names the speaker.
// A conversation given by name is read from scenes/dialogue/<name>.json when the object wakes.
#pragma once

#include <string>

#include "platform/framework/dialogue/Conversation.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class DialogueAssignment : public Component {
public:
    Conversation conversation;
    std::string alias;  // the speaker's name in the panel; "QuestUI" names the quest log

    void awake() override;
    // The name the panel shows: the alias, else the object's name.
    const std::string& speaker() const;

    static void reflect(Reflector<DialogueAssignment>& r) { r.field(FIELD(conversation)).field(FIELD(alias)); }
};

}  // namespace miasto
