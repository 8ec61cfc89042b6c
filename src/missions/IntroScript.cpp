/*
 * Steps the intro once a frame, with the rocket camera's active state choosing the phase. While it
 * is active the interface is held hidden; afterwards the interface returns and the overlay's
 * opacity counts down from the 1 set in start().
 */
#include "missions/IntroScript.h"

#include "platform/render/components/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Seq.h"

namespace miasto {

void IntroScript::start() {
    LandingInfo->setActive(true);
    startCoroutine(HideLandingInfo());
    m_overlay = Wyciemniacz->getComponent<SpriteRenderer>();
    wyciemnianie = 1;
}

Seq IntroScript::HideLandingInfo() {
    co_await WaitSeconds{2};
    LandingInfo->setActive(false);
}

void IntroScript::update() {
    const bool rocket = KameraRakiety->activeSelf();
    CanvasGroup* canvas = MainCanvas.get();
    if (rocket) {
        if (canvas) {
            canvas->setTakesInput(false);
            canvas->alpha = 0.0f;
        }
        // Returning here keeps the opacity at its starting value, so the fade begins only once the
        // camera is off.
        return;
    }
    if (canvas) {
        canvas->setTakesInput(true);
        canvas->alpha = 100.0f;
        Rakieta->setActive(false);
    }
    wyciemnianie -= 0.004f;  // per frame, whatever its length
    m_overlay->color = Color{0, 0, 0, wyciemnianie};
    if (wyciemnianie <= 0) WyciemniaczNadrzedny->setActive(false);
}

}  // namespace miasto
