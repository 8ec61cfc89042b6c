// A house door or the city gate: a large animated door with a volume in front of it. Unlocked, it
// opens for the player walking in, records the house number so the next run starts in front of
// it, and closes when the player walks out. Locked (still to be bought), it shows its information
// panel instead and, on interact, asks its house buyer or its gate to unlock it.
#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class Animator;
class BramaLevel;
class InputManager;
class KupDom;
class Seq;
class Text;

class DoorSliding : public Component {
public:
    Ref<Animator> drzwiWielkie;   // bools "Otwieranie" (open) and "Zamykanie" (closed)
    bool Otwieranie = false;      // read at start: false starts the door closed
    bool dokupiena = false;       // locked until bought (or the gate's level is reached)
    int NumerDomu = 0;            // written to "NumerDomu" when the player walks in
    Ref<GameObject> MissionIcon;  // for-sale marker above the door; optional
    Ref<GameObject> MissionInfo;  // panel shown at a locked door; optional
    std::string MyTextTitle, MyTextArea;
    Ref<Text> MissionTitle, MissionText;
    bool blokadadzialania = false;  // while set the door neither opens nor closes for the player
    Ref<KupDom> _KupDom;            // optional
    Ref<BramaLevel> _BramaLevel;    // optional
    Ref<GameObject> kamera;         // the interface camera, found at start
    Ref<InputManager> _inputManager2;

    void start() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void Odblokuj() { blokadadzialania = false; }

    static void reflect(Reflector<DoorSliding>& r) {
        r.field(FIELD(drzwiWielkie))
            .field(FIELD(Otwieranie))
            .field(FIELD(dokupiena))
            .field(FIELD(NumerDomu))
            .field(FIELD(MissionIcon))
            .field(FIELD(MissionInfo))
            .field(FIELD(MyTextTitle))
            .field(FIELD(MyTextArea))
            .field(FIELD(MissionTitle))
            .field(FIELD(MissionText))
            .field(FIELD(blokadadzialania))
            .field(FIELD(_KupDom))
            .field(FIELD(_BramaLevel))
            .field(FIELD(kamera))
            .field(FIELD(_inputManager2))
            .op(OP(Odblokuj));
    }

private:
    Seq Starter();
    // Interact at a locked door: the buyer or the gate tries to unlock it; the marker and the
    // panel go either way.
    void tryUnlock();
};

}  // namespace miasto
