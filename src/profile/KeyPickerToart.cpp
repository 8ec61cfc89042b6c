/*
 * Grants key cards by switching on their icons on the interface. A touch by the player plays the
 * feedback, looks up one tagged icon for each card flag that is set, and then deactivates the
 * pickup. The feedback runs before the lookup, so it plays even on a touch that gives no card.
 */
#include "profile/KeyPickerToart.h"

#include "platform/core/Log.h"
#include "platform/framework/FeedbackPlayer.h"
#include "platform/scene/Collider.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiElements.h"

namespace miasto {

void KeyPickerToart::start() {
    if (FeedbackPlayer* f = PickedFeedbacks.get()) f->Initialization(&gameObject());
}

void KeyPickerToart::Effects() {
    if (FeedbackPlayer* f = PickedFeedbacks.get()) f->PlayFeedbacks(transform().position(), 1);
}

bool KeyPickerToart::grant(const char* tag) {
    Ikona = scene().findWithTag(tag);
    IkonaImg = Ikona ? Ikona->getComponent<Image>() : nullptr;
    Image* img = IkonaImg.get();
    if (!img) {
        logging::warning(describe() + ": no card icon tagged " + tag + " on the interface; the card is not given");
        return false;
    }
    // The object's active state and the image's enabled flag are separate switches, and the icon
    // needs both to show.
    Ikona->setActive(true);
    img->setEnabled(true);
    return true;
}

void KeyPickerToart::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    Effects();
    bool given = false;
    // The |= operator does not short-circuit, so a green success still lets the blue grant run.
    if (zielony) given |= grant("GreenKeyCard");
    if (niebieski) given |= grant("BlueKeyCard");
    // A card that cannot be shown cannot be held: the pickup waits for an interface that can.
    if (!given && (zielony || niebieski)) return;
    gameObject().setActive(false);
}

}  // namespace miasto
