// The left door of a wheeled car, and getting out of it. The player in the left door zone who
// presses interact releases the handbrake, freezes, the door opens, and one second later the
// car is the player's (see WheeledCarDoor). While driving, interact at 10 km/h or less gets the
// player out through a free door: the handbrake goes on, the figure is placed at that door's
// exit point, and one second later the car is parked, frozen where it stopped.
#pragma once

#include "vehicles/CarDoorSteps.h"

#include "vehicles/WheeledCarDoor.h"

namespace miasto {

class PrawedrzwiskryptKola;

class CharacterEnterCarKola : public WheeledCarDoor {
public:
    Ref<GameObject> WyjscieLewe, WyjsciePrawe;  // exit points; the right one is the right door zone
    Ref<PrawedrzwiskryptKola> _PrawedrzwiskryptKola;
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

    static void reflect(Reflector<CharacterEnterCarKola>& r) {
        reflectDoor(r);
        r.field(FIELD(WyjscieLewe))
            .field(FIELD(WyjsciePrawe))
            .field(FIELD(blokadawsiadania))
            .field(FIELD(BlockedDoorsLeft))
            .field(FIELD(BlockedDoorsRighta))
            .field(FIELD(carEnterLock))
            .field(FIELD(enterlockcount))
            .field(FIELD(wchodziL));
    }

private:
    cardoors::LeaveGuard _leave;
    bool _toldSecondPress = false;
    WheeledCarDoor* otherDoor() const override;
    Seq Wlącz();
};

}  // namespace miasto
