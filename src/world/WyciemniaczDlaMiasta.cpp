/*
 * Start covers the screen and hides both canvases; the coroutine reverses that.
 */
#include "world/WyciemniaczDlaMiasta.h"

#include "platform/ui/UiElements.h"

namespace miasto {

void WyciemniaczDlaMiasta::start() {
    // Its wait comes first, so the cover still goes up before it comes down.
    startCoroutine(Odslon());
    Wyciemniacz->setActive(true);
    InventoryCanvas->alpha = 0;
    MainCanvas->alpha = 0;
}

Seq WyciemniaczDlaMiasta::Odslon() {
    co_await WaitSeconds{3};
    Wyciemniacz->setActive(false);
    MainCanvas->alpha = 100;  // clamps to fully shown
    InventoryCanvas->alpha = 100;
}

}  // namespace miasto
