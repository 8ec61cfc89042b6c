/*
 * Runs the checks that stand between an interaction and the zone's activation. Interact goes
 * through the key item, the exit keys and the cards in that order, and each check applies only
 * when its flag is set. A failed check prompts the refusal and returns, so OnKeyUsed and
 * ActivateZone are reached only when all the required ones pass.
 */
#include "platform/framework/KeyCardZone.h"

#include "platform/framework/Character.h"
#include "platform/framework/CharacterInventory.h"
#include "platform/framework/Inventory.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiElements.h"

namespace miasto {

void KeyCardZone::Interact() {
    if (!CheckNumberOfUses() || !CharacterInZone) return;

    if (RequiresKey) {
        Inventory* main = mainInventory();
        if (!main || main->InventoryContains(KeyID).empty()) {
            PromptRefusal();
            return;
        }
        ActivateBase();
        main->UseItem(KeyID);
    }
    if (UsuwaczWyjsciowy) {
        // Both exit keys go, though only the second is looked for.
        Inventory* main = mainInventory();
        if (!main || main->InventoryContains(WyjscioweKeyID2).empty()) {
            PromptRefusal();
            return;
        }
        main->UseItem(WyjscioweKeyID1);
        main->UseItem(WyjscioweKeyID2);
    }
    if (RequiresKeyToart) {
        if (NaKarteGreen && !spendCard("GreenKeyCard")) return;
        if (NaKarteBlue && !spendCard("BlueKeyCard")) return;
    }
    invokeBindings(OnKeyUsed);
    ActivateZone();
}

// Any missing link, from the character to its inventory ability, gives null, which Interact treats
// as a key not held.
Inventory* KeyCardZone::mainInventory() const {
    GameObject* c = CharacterInZone.get();
    Character* character = c ? c->getComponent<Character>() : nullptr;
    CharacterInventory* inv = character ? character->FindAbility<CharacterInventory>() : nullptr;
    return inv ? inv->MainInventory() : nullptr;
}

// The image's enabled flag is the only record of the card, so switching it off is what spends it.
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
