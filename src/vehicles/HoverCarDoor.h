// What the two door scripts of a hover car share: the car's parts they switch, getting the
// player in through their own door, and the entering sequence, the same for both doors.
//
// Autodziala tells the missions who drives: 1 the player got in through this door, 2 the player
// has started to leave. Each entering sequence clears the other door's value and leaving sets
// both, so one never reads 1 while the other reads 2.
#pragma once

#include <string>

#include "platform/framework/CharacterAbility.h"

namespace miasto {

class AIBrain;
class Animator;
class AudioSource;
class Character;
class CharacterCarMovement;
class CharacterController;
class CharacterMovement;
class CharacterOrientation3D;
class CharacterOrientation3DCar;
class DamageOnTouch;
class FeedbackPlayer;
class InputManager;
class Seq;
class TopDownController;
class TopDownController3DCar;

class HoverCarDoor : public CharacterAbility {
public:
    Ref<GameObject> auto_;          // the car's root ("auto" in scene files)
    Ref<GameObject> autobody;       // the car body with the contact damage
    Ref<GameObject> Drzwilewe, Drzwiprawe;  // door objects with their animators
    Ref<GameObject> Fidback;        // driving effects, active while the car is driven
    Ref<FeedbackPlayer> TakeoverFeedbacks;
    std::string wsiadanie;          // clip played when the player has got in
    Ref<AudioSource> m_AudioSource;  // its own clip is the engine

    int Autodziala = 0;
    Ref<Animator> otwieranieL, otwieranieR;
    Ref<GameObject> player;
    Ref<CharacterMovement> _CharacterMovement;  // the player figure's walking
    Ref<CharacterCarMovement> _CharacterCarMovement;
    Ref<CharacterOrientation3DCar> _CharacterOrientation3DCar;
    Ref<CharacterOrientation3D> _CharacterOrientation3D;
    Ref<TopDownController3DCar> _TopDownController3DCar;
    Ref<TopDownController> _topDownController;
    Ref<CharacterController> _characterController;
    Ref<Character> _Character;
    Ref<AIBrain> _AIBrain;
    Ref<DamageOnTouch> _DamageOnTouch;
    Ref<InputManager> _inputManager2;
    Ref<GameObject> kamera;
    int blokadakurutyny = 0;  // entering requests seen since the entering sequence started
    bool wyrzucil = false;    // the takeover effects have played
    Ref<GameObject> Dron;

protected:
    // Each script keeps the field order its scene files and the component list have always
    // shown, so the shared fields come as the two runs both orders have in common.
    template <class T>
    static void reflectCarParts(Reflector<T>& r) {
        r.field("auto", &T::auto_).field(FIELD(autobody)).field(FIELD(Drzwilewe)).field(FIELD(Drzwiprawe));
    }
    template <class T>
    static void reflectEffects(Reflector<T>& r) {
        r.field(FIELD(Fidback)).field(FIELD(TakeoverFeedbacks)).field(FIELD(wsiadanie)).field(FIELD(m_AudioSource));
    }

    void findInputManager();
    void initTakeoverFeedbacks();  // the effects are owned by this door
    void findCarParts();
    bool enterRequested() const;
    bool carDriven() const;  // the hover movement is on
    void refreshDoorAnimators();
    // Getting in through this door: the drone goes, the car is the player's, the figure stops
    // and the door opens.
    void getIn(const Ref<Animator>& door, const char* parameter);
    // The entering sequence, started once however many frames the request is seen on.
    void startEntering();
    virtual HoverCarDoor* otherDoor() const = 0;

    Ref<CharacterMovement> m_carWalking;  // the car's own walking, for AI drivers

private:
    Seq Wylącz();
};

}  // namespace miasto
