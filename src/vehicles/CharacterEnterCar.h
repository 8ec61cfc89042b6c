// The left door of a hover car, and getting out of it. A player standing in the left door zone
// who presses interact freezes, the door opens, and one second later the car is switched on and
// the figure hidden (see HoverCarDoor). While driving, interact with the stick centred gets the
// player out through a free door: the figure is placed at that door's exit point and one second
// later the car is parked and the figure shown again.
#pragma once

#include "vehicles/CarDoorSteps.h"

#include "vehicles/HoverCarDoor.h"

namespace miasto {

class Prawedrzwiskrypt;

class CharacterEnterCar : public HoverCarDoor {
public:
    Ref<GameObject> WyjscieLewe, WyjsciePrawe;  // exit points; the right one is the right door zone
    Ref<Prawedrzwiskrypt> _Prawedrzwiskrypt;
    bool blokadawsiadania = false;  // a "DialogNPC" stands in the zone
    bool BlockedDoorsLeft = false;
    bool BlockedDoorsRighta = false;  // the right script's BlockedDoorsRight, every frame
    bool carEnterLock = false;
    int enterlockcount = 0;
    bool wchodziL = false;

    void start() override;
    void update() override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    static void reflect(Reflector<CharacterEnterCar>& r) {
        reflectCarParts(r);
        r.field(FIELD(WyjscieLewe)).field(FIELD(WyjsciePrawe));
        reflectEffects(r);
        r.field(FIELD(Autodziala))
            .field(FIELD(otwieranieL))
            .field(FIELD(otwieranieR))
            .field(FIELD(player))
            .field(FIELD(blokadawsiadania))
            .field(FIELD(BlockedDoorsLeft))
            .field(FIELD(BlockedDoorsRighta))
            .field(FIELD(carEnterLock))
            .field(FIELD(enterlockcount))
            .field(FIELD(blokadakurutyny))
            .field(FIELD(wyrzucil))
            .field(FIELD(Dron))
            .field(FIELD(wchodziL));
    }

private:
    cardoors::LeaveGuard _leave;
    bool _toldSecondPress = false;
    HoverCarDoor* otherDoor() const override;
    Seq Wlącz();
};

}  // namespace miasto
