// The windowed game's stand-in for a playing advert: a panel with a countdown and a skip button.
// The advert is watched to the end when the countdown runs out, skipped by the button; either way
// the result goes back to whoever showed it through the ads service's callbacks.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/UiElements.h"

namespace miasto {

class AdvertPanel : public Component {
public:
    Ref<GameObject> panel;  // shown while an advert plays
    Ref<Text> countdown;    // seconds left
    float length = 5;       // seconds an advert plays, real time
    float left = 0;         // seconds left of the playing advert

    void update() override;
    void Skip();
    static void reflect(Reflector<AdvertPanel>& r) {
        r.field(FIELD(panel)).field(FIELD(countdown)).field(FIELD(length)).field(FIELD(left)).op(OP(Skip));
    }

private:
    bool m_playing = false;
};

}  // namespace miasto
