// An interact zone that opens only with a key: a key item from the character's main inventory,
// the two exit keys, or the game's key cards (a card is held while its icon on the interface,
// the object tagged "GreenKeyCard" or "BlueKeyCard", shows its image). Spending a key raises
// OnKeyUsed, then the zone activates.
#pragma once

#include <string>
#include <vector>

#include "platform/framework/InteractZone.h"

namespace miasto {

class Image;
class Inventory;

class KeyCardZone : public InteractZone {
public:
    bool RequiresKey = false;  // a key item with KeyID from the main inventory
    std::string KeyID;
    std::vector<OpBinding> OnKeyUsed;  // raised when a key opens the zone

    // The game's key cards and exit keys.
    bool RequiresKeyToart = false;  // the zone wants key cards
    bool NaKarteGreen = false;      // ... the green card
    bool NaKarteBlue = false;       // ... the blue card
    bool UsuwaczWyjsciowy = false;  // also takes the two exit key items
    std::string WyjscioweKeyID1, WyjscioweKeyID2;
    Ref<GameObject> Ikona;  // the card icon last examined
    Ref<Image> IkonaImg;    // its image; enabled while the card is held

    void Interact() override;

    static void reflect(Reflector<KeyCardZone>& r) {
        r.field(FIELD(RequiresKey))
            .field(FIELD(KeyID))
            .field(FIELD(OnKeyUsed))
            .field(FIELD(RequiresKeyToart))
            .field(FIELD(NaKarteGreen))
            .field(FIELD(NaKarteBlue))
            .field(FIELD(UsuwaczWyjsciowy))
            .field(FIELD(WyjscioweKeyID1))
            .field(FIELD(WyjscioweKeyID2))
            .field(FIELD(Ikona))
            .field(FIELD(IkonaImg));
    }

private:
    // The main inventory of the character in the zone, or none.
    Inventory* mainInventory() const;
    // Spends the card whose icon carries the tag; false (after the refusal prompt) when not held.
    bool spendCard(const char* tag);
};

}  // namespace miasto
