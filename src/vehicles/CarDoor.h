// What the door scripts of every car share, hover or wheeled: the car's parts they switch,
// finding the interface's input manager, getting the player in through their own door, and the
// end of the entering sequence.
//
// Autodziala tells the missions who drives: 1 the player got in through this door, 2 the player
// has started to leave. Each entering sequence clears the other door's value and leaving sets
// both, so one never reads 1 while the other reads 2.
#pragma once

#include <string>
#include <vector>

#include "platform/framework/CharacterAbility.h"

namespace miasto {

class Animator;
class AudioSource;
class Character;
class CharacterController;
class CharacterMovement;
class DamageOnTouch;
class InputManager;
class InteractPrompt;

class CarDoor : public CharacterAbility {
public:
    Ref<GameObject> auto_;                  // the car's root ("auto" in scene files)
    Ref<GameObject> autobody;               // the car body with the contact damage
    Ref<GameObject> Drzwilewe, Drzwiprawe;  // door objects with their animators
    Ref<GameObject> Fidback;                // driving effects, active while the car is driven
    std::string wsiadanie;                  // clip played when the player has got in
    Ref<AudioSource> m_AudioSource;         // its own clip is the engine

    int Autodziala = 0;
    Ref<Animator> otwieranieL, otwieranieR;
    Ref<GameObject> player;
    Ref<CharacterMovement> _CharacterMovement;  // the player figure's walking
    Ref<DamageOnTouch> _DamageOnTouch;
    Ref<CharacterController> _characterController;  // the car's capsule
    Ref<Character> _Character;
    Ref<InputManager> _inputManager2;
    Ref<GameObject> kamera;
    Ref<GameObject> Dron;

protected:
    void findInputManager();
    bool enterRequested() const;
    // A car whose health is gone is a wreck: no door lets the player in again (getting out still
    // works, and a mended car can be driven again).
    bool carWrecked() const;
    // Called every frame by the door script that gets the player out: a wreck falls silent (the
    // engine stops and the driving effects go) and its doors offer no "get in"; mended, the
    // prompts come back, and while the player still sits in it the engine and the effects too.
    void quietWhileWrecked(bool driving);
    // Getting in through this door: the drone goes, the car is the player's, the figure stops
    // and the door opens.
    void claimAndOpen(const Ref<Animator>& door, const char* parameter);
    // Counts one entering request seen since the entering sequence started; true for the first,
    // which starts it, so a held button gets the player in once. Presses past INT_MAX do not
    // wrap the count to 0.
    static bool firstRequest(int& count);
    // The end of the entering sequence, in two parts a car kind may put its own steps between:
    // the player is told (the clip, the engine, the driving effects) and the figure goes; then
    // the car is the player's (its layer, its type) and this door says so.
    void announceEntered();
    void takeOver();
    virtual CarDoor* otherDoor() const = 0;

private:
    bool m_silencedWreck = false;                   // this door stopped the engine because the car was wrecked
    std::vector<Ref<InteractPrompt>> m_promptsOff;  // the door prompts the wreck switched off
};

}  // namespace miasto
