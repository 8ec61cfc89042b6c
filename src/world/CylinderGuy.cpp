#include "world/CylinderGuy.h"

#include "platform/core/Random.h"
#include "platform/framework/dialogue/DialogueSystem.h"
#include "platform/framework/dialogue/QuestLog.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Services.h"

namespace miasto {

namespace {
// The dialogue system walking this NPC's conversation, else the first one walking any.
DialogueSystem* talkingSystem(const CylinderGuy& guy) {
    DialogueSystem* any = nullptr;
    for (DialogueSystem* d : guy.scene().findObjectsOfType<DialogueSystem>()) {
        if (!d->active()) continue;
        if (&d->assigned->gameObject() == &guy.gameObject()) return d;
        if (!any) any = d;
    }
    return any;
}
}  // namespace

void CylinderGuy::ModifyText() {
    DialogueSystem* d = talkingSystem(*this);
    if (!d || d->conversation()->nodes.empty()) return;
    DialogueNode& first = d->conversation()->nodes.front();
    // With no extra variables there is nothing to pick: the line stays as written.
    if (first.extraVariables.empty()) return;
    int picked = services().random->range(0, int(first.extraVariables.size()));
    const std::string& text = first.extraVariables[size_t(picked)].second;
    if (first.comments.empty())
        first.comments.push_back(text);
    else
        first.comments[0] = text;
    if (QuestLog* log = scene().findObjectOfType<QuestLog>()) log->ReportIndex(picked);
}

}  // namespace miasto
