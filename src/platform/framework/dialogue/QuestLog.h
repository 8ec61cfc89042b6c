// The quest log panel: Interact() opens it, and closes it again when it is open. Conversations
// report the quest they picked to it.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class QuestLog : public Component {
public:
    std::vector<std::string> quests;  // the lines the panel lists
    bool open = false;
    int reported = -1;  // the last index a conversation reported

    void Interact() { open = !open; }
    void ReportIndex(int index) { reported = index; }
    void onGUI() override;

    static void reflect(Reflector<QuestLog>& r) {
        r.field(FIELD(quests)).field(FIELD(open)).field(FIELD(reported)).op(OP(Interact)).op(OP(ReportIndex));
    }
};

}  // namespace miasto
