#include "platform/framework/KeyCardZone.h"

#include "platform/scene/Scene.h"
#include "platform/ui/UiElements.h"

namespace miasto {

void KeyCardZone::Interact() {
    if (!CheckNumberOfUses() || !CharacterInZone) return;

    if (RequiresKey) {
        // Key items come from the character's main inventory.
        PromptRefusal();
        return;
    }
    if (UsuwaczWyjsciowy) {
        PromptRefusal();
        return;
    }
    if (RequiresKeyToart) {
        if (NaKarteGreen && !spendCard("GreenKeyCard")) return;
        if (NaKarteBlue && !spendCard("BlueKeyCard")) return;
    }
    invokeBindings(OnKeyUsed);
    ActivateZone();
}

bool KeyCardZone::spendCard(const char* tag) {
    Ikona = scene().findWithTag(tag);
    IkonaImg = Ikona ? Ikona->getComponent<Image>() : nullptr;
    // An icon missing from the interface counts as a card not held.
    Image* img = IkonaImg.get();
    if (!img || !img->enabled()) {
        PromptRefusal();
        return false;
    }
    ActivateBase();
    img->setEnabled(false);
    return true;
}

}  // namespace miasto
