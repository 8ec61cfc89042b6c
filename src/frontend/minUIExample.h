// The smallest conversation panel, on an NPC: "Start Convo" begins the conversation of the
// assignment on its own object; an NPC line shows with ">" to go on, a player node as one button
// per choice. It brings its own dialogue system.
#pragma once

#include "platform/framework/dialogue/DialogueSystem.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class minUIExample : public Component {
public:
    Ref<DialogueSystem> dialogue;  // added to this object at start

    void start() override;
    void onDisable() override;
    void onGUI() override;

    static void reflect(Reflector<minUIExample>& r) { r.field(FIELD(dialogue)); }
};

}  // namespace miasto
