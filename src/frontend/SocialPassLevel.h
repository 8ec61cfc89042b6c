// The on-screen social level: shows profile "SocialLevel" and unlocks the level achievements when
// the level is exactly 1, 20 or 100 (a level that jumps over one unlocks nothing).
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/UiElements.h"

namespace miasto {

class SocialPassLevel : public Component {
public:
    Ref<Text> Poziom;   // shows the level
    int Poziomint = 0;  // the level last read

    void start() override { UpdateText(); }
    // Called right after every raise of "SocialLevel".
    void UpdateText();

    static void reflect(Reflector<SocialPassLevel>& r) {
        r.field(FIELD(Poziom)).field(FIELD(Poziomint)).op(OP(UpdateText));
    }
};

}  // namespace miasto
