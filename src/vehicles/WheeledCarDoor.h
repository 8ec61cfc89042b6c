// What the two door scripts of a wheeled car share: the car's parts they switch, getting the
// player in through their own door, and the entering sequence, the same for both doors.
//
// Autodziala tells the missions who drives: 1 the player got in through this door, 2 the player
// has started to leave. Each entering sequence clears the other door's value and leaving sets
// both, so one never reads 1 while the other reads 2.
#pragma once

#include <string>

#include "platform/framework/CharacterAbility.h"

namespace miasto {

class Animator;
class AudioSource;
class Character;
class CharacterController;
class CharacterMovement;
class DamageOnTouch;
class InputManager;
class Rigidbody;
class Seq;
class WheelVehicle;

class WheeledCarDoor : public CharacterAbility {
public:
    Ref<GameObject> auto_;          // the car's root ("auto" in scene files)
    Ref<GameObject> autobody;       // the car body with the contact damage
    Ref<GameObject> Drzwilewe, Drzwiprawe;  // door objects with their animators
    Ref<GameObject> Fidback;        // driving effects, active while the car is driven
    std::string wsiadanie;          // clip played when the player has got in
    Ref<AudioSource> m_AudioSource;  // its own clip is the running engine

    int Autodziala = 0;
    Ref<Animator> otwieranieL, otwieranieR;
    Ref<GameObject> player;
    Ref<CharacterMovement> _CharacterMovement;  // the player figure's walking
    Ref<DamageOnTouch> _DamageOnTouch;
    Ref<CharacterController> _characterController;  // the car's capsule: on only while driven
    Ref<Character> _Character;
    Ref<WheelVehicle> _WheelVehicle;
    Ref<Rigidbody> Auto_Rigidbody;
    Ref<InputManager> _inputManager2;
    Ref<GameObject> kamera;
    Ref<GameObject> Dron;

protected:
    template <class T>
    static void reflectDoor(Reflector<T>& r) {
        r.field("auto", &T::auto_).field(FIELD(autobody)).field(FIELD(Drzwilewe)).field(FIELD(Drzwiprawe))
            .field(FIELD(Fidback)).field(FIELD(wsiadanie)).field(FIELD(m_AudioSource)).field(FIELD(Autodziala))
            .field(FIELD(otwieranieL)).field(FIELD(otwieranieR)).field(FIELD(player)).field(FIELD(Dron));
    }

    void findInputManager();
    bool enterRequested() const;
    bool carDriven() const;  // the wheel vehicle is on
    // The player in the zone wants in: the handbrake comes off and the doors are looked up.
    void playerAtDoor(bool rightFirst);
    // The rest of getting in through this door: the drone goes, the car is the player's, the
    // figure stops, the door opens, and the entering sequence starts.
    void getIn(const Ref<Animator>& door, const char* parameter);
    void freezeCar(bool frozen);
    virtual WheeledCarDoor* otherDoor() const = 0;

    Seq Wylącz();

private:
    // Requests seen since the entering sequence started: only the first starts it, as the hover
    // car's doors do, so a held button gets the player in once.
    int _enterRequests = 0;
};

}  // namespace miasto
