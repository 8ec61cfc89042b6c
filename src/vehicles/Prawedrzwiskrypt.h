// The right door of a hover car: getting in through it, and telling the left door script whether
// the right door is blocked. Getting out is handled by the left door script for the whole car.
#pragma once

#include "vehicles/HoverCarDoor.h"

namespace miasto {

class CharacterEnterCar;

class Prawedrzwiskrypt : public HoverCarDoor {
public:
    Ref<CharacterEnterCar> _CharacterEnterCar;  // the left door script, whose Autodziala this clears
    bool blokadawsiadaniap = false;             // a "DialogNPC" stands in the zone
    bool BlockedDoorsRight = false;

    void start() override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    void onCollisionEnter(const Collision&) override { BlockedDoorsRight = true; }
    void onCollisionStay(const Collision&) override { BlockedDoorsRight = true; }

    static void reflect(Reflector<Prawedrzwiskrypt>& r) {
        reflectCarParts(r);
        reflectEffects(r);
        r.field(FIELD(_CharacterEnterCar))
            .field(FIELD(Autodziala))
            .field(FIELD(otwieranieR))
            .field(FIELD(otwieranieL))
            .field(FIELD(player))
            .field(FIELD(wyrzucil))
            .field(FIELD(blokadakurutyny))
            .field(FIELD(Dron))
            .field(FIELD(blokadawsiadaniap))
            .field(FIELD(BlockedDoorsRight));
    }

private:
    HoverCarDoor* otherDoor() const override;
};

}  // namespace miasto
