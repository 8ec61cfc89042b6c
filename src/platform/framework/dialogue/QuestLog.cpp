/*
 * Draws the quest list while it is open and lets its own button close it.
 */
#include "platform/framework/dialogue/QuestLog.h"

#include "platform/scene/Scene.h"
#include "platform/ui/ImmediateGui.h"

namespace miasto {

void QuestLog::onGUI() {
    ImmediateGui* gui = ImmediateGui::of(scene());
    if (!open || !gui) return;
    // Each quest adds a 40-unit row, so three quests give a height of 80 + 120 = 200.
    GuiRect panel{340, 120, 600, 80 + 40 * float(quests.size())};
    gui->box(panel, "Zadania");
    // The initial reported value of -1 matches no row, so no quest is starred.
    for (size_t i = 0; i < quests.size(); ++i)
        gui->label({panel.x + 20, panel.y + 44 + 40 * float(i), panel.width - 40, 36},
                   (int(i) == reported ? "* " : "- ") + quests[i]);
    if (gui->button({panel.x + panel.width - 130, panel.y + 8, 120, 32}, "Zamknij")) open = false;
}

}  // namespace miasto
