/*
 * Drives a DialogueSystem from the player's actions and draws its current node. Interact,
 * EndConversation and the choice buttons change the system first, then call refresh to copy its
 * state into the shown fields, and call OnConversationEnd last, so that hook runs after the walk
 * has ended. onGUI refreshes again before drawing, which picks up lines changed in the meantime.
 */
#include "platform/framework/dialogue/DialogueUi.h"

#include "platform/scene/Scene.h"
#include "platform/ui/ImmediateGui.h"

namespace miasto {

void DialogueUi::awake() {
    if (!dialogue) dialogue = getComponent<DialogueSystem>();
    if (!dialogue) dialogue = gameObject().addComponent<DialogueSystem>();
}

void DialogueUi::Interact(DialogueAssignment& assignment) {
    bool ended;
    if (!dialogue->active()) {
        dialogue->Begin(assignment);
        ended = false;
    } else {
        ended = !dialogue->Advance();
    }
    refresh();
    if (ended) OnConversationEnd();
}

void DialogueUi::EndConversation() {
    // Without this check OnConversationEnd would run again for a conversation that is already
    // over.
    if (!dialogue->active()) return;
    dialogue->End();
    refresh();
    OnConversationEnd();
}

void DialogueUi::OnConversationEnd() {
    open = false;
    shownSpeaker.clear();
    shownText.clear();
}

void DialogueUi::refresh() {
    const DialogueNode* n = dialogue->current();
    open = n != nullptr;
    if (!n) return;
    shownSpeaker = n->npc ? dialogue->assigned->speaker() : playerSpeaker;
    if (n->npc) {
        shownText = n->line();
    } else {
        shownText.clear();
        // With comments Yes and No and choiceIndex 1, the first row is Yes after two spaces and
        // the second is "> No".
        for (size_t i = 0; i < n->comments.size(); ++i)
            shownText += (i ? "\n" : "") + std::string(int(i) == n->choiceIndex ? "> " : "  ") + n->comments[i];
    }
}

void DialogueUi::onGUI() {
    ImmediateGui* gui = ImmediateGui::of(scene());
    if (!gui || !dialogue || !dialogue->active()) return;
    refresh();
    const DialogueNode* n = dialogue->current();
    GuiRect panel{240, 520, 800, 180};
    gui->box(panel, shownSpeaker);
    if (n->npc) {
        gui->label({panel.x + 20, panel.y + 44, panel.width - 40, 100}, n->line());
        gui->label({panel.x + panel.width - 200, panel.y + panel.height - 36, 190, 30}, "[E] dalej");
        return;
    }
    for (size_t i = 0; i < n->comments.size(); ++i) {
        // Buttons start at y 564, 606 and 648; the third ends at 684, above the panel's lower edge
        // at 700.
        GuiRect b{panel.x + 20, panel.y + 44 + 42 * float(i), panel.width - 40, 36};
        if (gui->button(b, n->comments[i])) {
            bool ended = !dialogue->Choose(int(i));
            refresh();
            if (ended) OnConversationEnd();
            // The choice has moved the walk on, so the remaining buttons of the old node must not
            // be drawn.
            return;
        }
    }
}

}  // namespace miasto
