// The game's conversation panel on the interface camera: at the end of a conversation it lets
// the player walk again and tells the player's dialogue trigger that this stay's talk is over.
#pragma once

#include "platform/framework/CharacterMovement.h"
#include "platform/framework/dialogue/DialogueUi.h"

namespace miasto {

class DialoguePlayerTop;

class DialogueUiManager : public DialogueUi {
public:
    Ref<GameObject> playerek;                   // found by name "PlayerA" at each end
    Ref<CharacterMovement> _CharacterMovement;  // its walking
    Ref<DialoguePlayerTop> player;              // on the object tagged "Player", while unset

    void update() override;

    static void reflect(Reflector<DialogueUiManager>& r) {
        r.field(FIELD(playerek)).field(FIELD(_CharacterMovement)).field(FIELD(player));
    }

protected:
    void OnConversationEnd() override;
};

}  // namespace miasto
