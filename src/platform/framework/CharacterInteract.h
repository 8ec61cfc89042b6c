// The character's interact ability: when interact is pressed while the character stands in an
// interact zone, it calls that zone's Interact(), once per press.
#pragma once

#include "platform/framework/CharacterAbility.h"

namespace miasto {

class InteractZone;

class CharacterInteract : public CharacterAbility {
public:
    Ref<InteractZone> CurrentZone;  // set by the zone the character walks into

    void HandleInput() override;

    static void reflect(Reflector<CharacterInteract>& r) { r.field(FIELD(CurrentZone)); }

private:
    bool m_wasOnScreen = false;  // the on-screen button was held last frame
};

}  // namespace miasto
