/*
 * Walks a conversation held by an assignment, keeping its place as the assigned reference plus a
 * node index. Begin and Advance reach a new node through enter, which checks the index, resets the
 * node and runs its actions; an index outside the list ends the walk. Line and choice positions
 * live in the assignment's nodes, so two systems walking one assignment would share them.
 */
#include "platform/framework/dialogue/DialogueSystem.h"

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TypeInfo.h"

namespace miasto {

bool DialogueSystem::active() const { return node >= 0 && conversation() != nullptr; }

Conversation* DialogueSystem::conversation() const {
    DialogueAssignment* a = assigned.get();
    return a ? &a->conversation : nullptr;
}

DialogueNode* DialogueSystem::current() const {
    Conversation* c = conversation();
    if (!c || node < 0 || size_t(node) >= c->nodes.size()) return nullptr;
    return &c->nodes[size_t(node)];
}

void DialogueSystem::Begin(DialogueAssignment& assignment) {
    assigned = &assignment;
    // Cleared before the check, so an empty conversation also leaves an earlier walk inactive.
    node = -1;
    if (assignment.conversation.nodes.empty()) {
        logging::warning(assignment.describe() + ": the conversation has no nodes");
        assigned = nullptr;
        return;
    }
    enter(0);
}

void DialogueSystem::enter(int index) {
    Conversation* c = conversation();
    if (!c || index < 0 || size_t(index) >= c->nodes.size()) {
        End();
        return;
    }
    node = index;
    DialogueNode& n = c->nodes[size_t(index)];
    // Nodes keep their positions between visits, so a revisited node has to be put back to its
    // first line.
    n.commentIndex = 0;
    n.choiceIndex = 0;
    GameObject& speaker = assigned->gameObject();
    // Actions may change this node's lines before they are shown.
    std::vector<DialogueAction> actions = n.actions;
    // Looping over the copy stays valid should an action alter the node's own list.
    for (const DialogueAction& a : actions) {
        Component* target = speaker.getComponentByTypeName(a.component);
        const OpInfo* op = target ? target->typeInfo().findOp(a.op) : nullptr;
        if (!op) {
            logging::warning(describe() + ": conversation action " + a.component + "." + a.op + " not found on " +
                             speaker.path());
            continue;
        }
        scene().guarded(*target, a.op.c_str(), [&] { op->call(*target, nlohmann::json()); });
    }
}

bool DialogueSystem::Advance() {
    DialogueNode* n = current();
    if (!n) {
        End();
        return false;
    }
    if (n->npc && size_t(n->commentIndex) + 1 < n->comments.size()) {
        ++n->commentIndex;
        return true;
    }
    // Tested once an NPC node's lines are used up and before any jump, so choices on an end node
    // have no effect.
    if (n->end) {
        End();
        return false;
    }
    int next = node + 1;
    // With choices {4, 7} a pick of 1 leads to node 7; a pick without a matching entry falls back
    // to the following node.
    if (!n->npc) {
        if (n->choiceIndex >= 0 && size_t(n->choiceIndex) < n->choices.size())
            next = n->choices[size_t(n->choiceIndex)];
    } else if (!n->choices.empty()) {
        next = n->choices.front();
    }
    enter(next);
    // enter may have ended the conversation, for instance past the last node, so the answer is
    // read afterwards.
    return active();
}

bool DialogueSystem::Choose(int i) {
    if (DialogueNode* n = current()) n->choiceIndex = i;
    return Advance();
}

void DialogueSystem::End() {
    node = -1;
    assigned = nullptr;
}

}  // namespace miasto
