// The standard conversation panel on the interface object: Interact(assignment) begins that
// conversation when none runs and advances the running one otherwise. It draws the speaker and
// the current line at the foot of the screen, or the player's choices as buttons, and keeps a
// dialogue system of its own on its object, so it needs no other scene references.
#pragma once

#include <string>

#include "platform/framework/dialogue/DialogueSystem.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class DialogueUi : public Component {
public:
    Ref<DialogueSystem> dialogue;         // this object's, added when missing
    std::string playerSpeaker = "Ty";     // the name over the player's own lines
    bool open = false;                    // the panel shows
    std::string shownSpeaker, shownText;  // what the panel shows now

    void awake() override;
    void onGUI() override;

    void Interact(DialogueAssignment& assignment);
    // Ends the running conversation as if it had ended by itself.
    void EndConversation();

    static void reflect(Reflector<DialogueUi>& r) {
        r.field(FIELD(dialogue))
            .field(FIELD(playerSpeaker))
            .field(FIELD(open))
            .field(FIELD(shownSpeaker))
            .field(FIELD(shownText))
            .op(OP(EndConversation));
    }

protected:
    // After a conversation ends; subclasses call this first.
    virtual void OnConversationEnd();

private:
    void refresh();
};

}  // namespace miasto
