// The landing intro: a landing message for 2 s, the main interface hidden while the rocket camera
// runs, then a fade from black of 0.004 a frame (about 4 s at 60 frames a second).
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/UiElements.h"

namespace miasto {

class Seq;
class SpriteRenderer;

class IntroScript : public Component {
public:
    Ref<GameObject> Rakieta;               // the rocket
    Ref<GameObject> LandingInfo;           // the landing message
    Ref<GameObject> KameraRakiety;         // the rocket camera; the scene switches it off
    Ref<GameObject> WyciemniaczNadrzedny;  // parent of the black overlay
    Ref<GameObject> Wyciemniacz;           // holds the overlay sprite
    float wyciemnianie = 0;                // the overlay's opacity
    Ref<CanvasGroup> MainCanvas;           // the main game interface

    void start() override;
    void update() override;

    static void reflect(Reflector<IntroScript>& r) {
        r.field(FIELD(Rakieta))
            .field(FIELD(LandingInfo))
            .field(FIELD(KameraRakiety))
            .field(FIELD(WyciemniaczNadrzedny))
            .field(FIELD(Wyciemniacz))
            .field(FIELD(wyciemnianie))
            .field(FIELD(MainCanvas));
    }

private:
    Seq HideLandingInfo();
    Ref<SpriteRenderer> m_overlay;
};

}  // namespace miasto
