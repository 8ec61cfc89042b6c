// The right door of a wheeled car: getting in through it, and telling the left door script
// whether the right door is blocked. Getting out is the left script's, for the whole car.
#pragma once

#include "vehicles/WheeledCarDoor.h"

namespace miasto {

class CharacterEnterCarKola;

class PrawedrzwiskryptKola : public WheeledCarDoor {
public:
    Ref<CharacterEnterCarKola> _CharacterEnterCarKola;  // the left door script, whose Autodziala this clears
    bool blokadawsiadaniap = false;                     // a "DialogNPC" stands in the zone
    bool BlockedDoorsRight = false;

    void start() override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    void onCollisionEnter(const Collision&) override { BlockedDoorsRight = true; }
    void onCollisionStay(const Collision&) override { BlockedDoorsRight = true; }

    static void reflect(Reflector<PrawedrzwiskryptKola>& r) {
        reflectDoor(r);
        r.field(FIELD(_CharacterEnterCarKola)).field(FIELD(blokadawsiadaniap)).field(FIELD(BlockedDoorsRight));
    }

private:
    WheeledCarDoor* otherDoor() const override;
};

}  // namespace miasto
