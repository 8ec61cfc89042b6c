// The player's side of talking to NPCs: the action input in an NPC's trigger volume begins or
// advances its conversation and holds the player still until it ends; after that, only facing an
// NPC within 2 units talks again until the player leaves the volume. Talking to the target
// aliased "QuestUI" opens the quest log instead.
#pragma once

#include <string>

#include "frontend/DialogueUiManager.h"
#include "platform/framework/CharacterMovement.h"
#include "platform/framework/InputManager.h"
#include "platform/framework/dialogue/DialogueAssignment.h"
#include "platform/framework/dialogue/QuestLog.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class DialoguePlayerTop : public Component {
public:
    std::string playerName = "Agent";
    Ref<CharacterMovement> _CharacterMovement;  // taken when the player first talks in a volume
    Ref<DialogueUiManager> diagUI;              // on the object tagged "UiCamera", at start
    Ref<QuestLog> questUI;
    Ref<InputManager> _inputManager2;   // on the object tagged "UiCamera", at start
    Ref<DialogueAssignment> inTrigger;  // the NPC whose volume the player is in
    bool blokada = false;               // movement frozen during this stay
    bool blokadagadania = false;        // a conversation ended during this stay

    void start() override;
    void update() override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void TryInteract();

    static void reflect(Reflector<DialoguePlayerTop>& r) {
        r.field(FIELD(playerName))
            .field(FIELD(_CharacterMovement))
            .field(FIELD(diagUI))
            .field(FIELD(questUI))
            .field(FIELD(_inputManager2))
            .field(FIELD(inTrigger))
            .field(FIELD(blokada))
            .field(FIELD(blokadagadania))
            .op(OP(TryInteract));
    }
};

}  // namespace miasto
