/*
 * Looks for the player's component each frame until one is found, then uses it at a conversation's
 * end to mark that stay's talk as over.
 */
#include "frontend/DialogueUiManager.h"

#include "frontend/DialoguePlayerTop.h"
#include "platform/scene/Scene.h"

namespace miasto {

void DialogueUiManager::update() {
    if (player) return;
    if (GameObject* p = scene().findWithTag("Player")) player = p->getComponent<DialoguePlayerTop>();
}

void DialogueUiManager::OnConversationEnd() {
    DialogueUi::OnConversationEnd();
    playerek = scene().find("PlayerA");
    _CharacterMovement = playerek->getComponent<CharacterMovement>();
    _CharacterMovement->MovementForbidden = false;
    player->blokadagadania = true;
}

}  // namespace miasto
