/*
 * Draws the conversation anew on each GUI pass from the dialogue system's current node, and turns
 * button presses into Advance, Begin and End calls on it.
 */
#include "frontend/minUIExample.h"

#include "platform/scene/Scene.h"
#include "platform/ui/ImmediateGui.h"

namespace miasto {

void minUIExample::start() { dialogue = gameObject().addComponent<DialogueSystem>(); }

void minUIExample::onDisable() {
    if (DialogueSystem* d = dialogue.get()) d->End();
}

void minUIExample::onGUI() {
    ImmediateGui* gui = ImmediateGui::of(scene());
    if (!gui) return;
    DialogueSystem& d = *dialogue.require();
    if (d.active()) {
        DialogueNode& n = *d.current();
        if (!n.npc) {
            for (size_t i = 0; i < n.comments.size(); ++i)
                if (gui->button({20, 20 + 44 * float(i), 400, 38}, n.comments[i])) {
                    n.choiceIndex = int(i);
                    d.Advance();
                    // n may no longer be the current node after Advance, so the loop stops.
                    break;
                }
        } else {
            gui->label({20, 20, 600, 60}, n.line());
            if (gui->button({20, 84, 60, 38}, ">")) d.Advance();
        }
        // Looks the node up again after a possible Advance, so an end node reached by a press
        // closes the conversation before it is drawn.
        if (DialogueNode* now = d.current(); now && now->end) d.End();
    } else if (gui->button({20, 20, 200, 38}, "Start Convo")) {
        if (auto* a = getComponent<DialogueAssignment>()) d.Begin(*a);
    }
}

}  // namespace miasto
