/*
 * When nothing carries one of the tags, the position or rotation it drives simply keeps its last
 * value.
 */
#include "world/NightLamp.h"

#include "platform/scene/Scene.h"

namespace miasto {

void NightLamp::update() {
    player = scene().findWithTag("Player");
    if (player) transform().setPosition(player->transform().position());
    PlayerHuman = scene().findWithTag("PlayerHuman");
    if (PlayerHuman) transform().setRotation(PlayerHuman->transform().rotation());
}

}  // namespace miasto
