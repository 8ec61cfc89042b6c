// What the two door scripts of a wheeled car share beyond every car door's part (CarDoor): the
// wheeled car's own parts they switch, and the entering sequence, the same for both doors.
#pragma once

#include "vehicles/CarDoor.h"

namespace miasto {

class Rigidbody;
class Seq;
class WheelVehicle;

// The car's capsule (_characterController) is on only while the car is driven.
class WheeledCarDoor : public CarDoor {
public:
    Ref<WheelVehicle> _WheelVehicle;
    Ref<Rigidbody> Auto_Rigidbody;

protected:
    template <class T> static void reflectDoor(Reflector<T>& r) {
        r.field("auto", &T::auto_)
            .field(FIELD(autobody))
            .field(FIELD(Drzwilewe))
            .field(FIELD(Drzwiprawe))
            .field(FIELD(Fidback))
            .field(FIELD(wsiadanie))
            .field(FIELD(m_AudioSource))
            .field(FIELD(Autodziala))
            .field(FIELD(otwieranieL))
            .field(FIELD(otwieranieR))
            .field(FIELD(player))
            .field(FIELD(Dron));
    }

    bool carDriven() const;  // the wheel vehicle is on
    // The player in the zone wants in: the handbrake comes off and the doors are looked up.
    void playerAtDoor(bool rightFirst);
    // The rest of getting in through this door: the drone goes, the car is the player's, the
    // figure stops, the door opens, and the entering sequence starts.
    void getIn(const Ref<Animator>& door, const char* parameter);
    void freezeCar(bool frozen);
    WheeledCarDoor* otherDoor() const override = 0;

    Seq Wylącz();

private:
    // Requests seen since the entering sequence started: only the first starts it, as the hover
    // car's doors do, so a held button gets the player in once.
    int _enterRequests = 0;
};

}  // namespace miasto
