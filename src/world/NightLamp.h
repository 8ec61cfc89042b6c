// A light that rides with the player: the position of whatever carries the tag "Player" (on foot
// or the driven car) and the facing of the walking figure.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class NightLamp : public Component {
public:
    Ref<GameObject> player;       // looked up every frame by tag "Player"
    Ref<GameObject> PlayerHuman;  // looked up every frame by tag "PlayerHuman"

    void update() override;

    static void reflect(Reflector<NightLamp>& r) { r.field(FIELD(player)).field(FIELD(PlayerHuman)); }
};

}  // namespace miasto
