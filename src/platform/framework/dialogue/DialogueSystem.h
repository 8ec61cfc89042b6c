// Walks one conversation at a time: begin an assignment's conversation, advance it node by node
// (and line by line), end it. The interface that shows it lives elsewhere (DialogueUi, or a
// component drawing its own panel).
#pragma once

#include "platform/framework/dialogue/DialogueAssignment.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class DialogueSystem : public Component {
public:
    Ref<DialogueAssignment> assigned;  // the conversation being walked, or none
    int node = -1;                     // its current node; -1 while none is active

    bool active() const;
    DialogueNode* current() const;
    Conversation* conversation() const;

    // Starts at node 0 (its first line); an empty conversation does not start.
    void Begin(DialogueAssignment& assignment);
    // The next line of an NPC node, else the next node: the player's choice on a player node, an
    // NPC node's "choices"[0] when it has one, else the one after it. Past an end node or the last
    // node the conversation ends. False once it has ended.
    bool Advance();
    void End();
    // Picks choice i of the current player node and advances.
    bool Choose(int i);

    static void reflect(Reflector<DialogueSystem>& r) { r.field(FIELD(assigned)).field(FIELD(node)).op(OP(End)); }

private:
    void enter(int index);
};

}  // namespace miasto
