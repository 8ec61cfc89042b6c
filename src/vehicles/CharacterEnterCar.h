// The left door of a hover car, and getting out of it. A player standing in the left door zone
// who presses interact freezes, the door opens, and one second later the car is switched on and
// the figure hidden. While driving, interact with the stick centred gets the player out through
// a free door: the figure is placed at that door's exit point and one second later the car is
// parked and the figure shown again.
//
// Autodziala on the two door scripts tells the missions who drives: 1 the player got in through
// that door, 2 the player has started to leave. Each entering sequence clears the other door's
// value and leaving sets both, so one never reads 1 while the other reads 2.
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
class Prawedrzwiskrypt;
class Seq;
class TopDownController;
class TopDownController3DCar;

class CharacterEnterCar : public CharacterAbility {
public:
    Ref<GameObject> auto_;         // the car's root ("auto" in scene files)
    Ref<GameObject> autobody;      // the car body with the contact damage
    Ref<GameObject> Drzwilewe, Drzwiprawe;    // door objects with their animators
    Ref<GameObject> WyjscieLewe, WyjsciePrawe;  // exit points; the right one is the right door zone
    Ref<GameObject> Fidback;       // driving effects, active while the car is driven
    Ref<FeedbackPlayer> TakeoverFeedbacks;
    std::string wsiadanie;         // clip played when the player has got in
    Ref<AudioSource> m_AudioSource;  // the one on this object; its own clip is the engine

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
    Ref<Prawedrzwiskrypt> _Prawedrzwiskrypt;
    Ref<InputManager> _inputManager2;
    Ref<GameObject> kamera;
    bool blokadawsiadania = false;
    bool BlockedDoorsLeft = false;
    bool BlockedDoorsRighta = false;
    bool carEnterLock = false;
    int enterlockcount = 0;
    int blokadakurutyny = 0;
    bool wyrzucil = false;
    Ref<GameObject> Dron;
    bool wchodziL = false;

    void start() override;
    void update() override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    static void reflect(Reflector<CharacterEnterCar>& r) {
        r.field("auto", &CharacterEnterCar::auto_).field(FIELD(autobody)).field(FIELD(Drzwilewe)).field(FIELD(Drzwiprawe))
         .field(FIELD(WyjscieLewe)).field(FIELD(WyjsciePrawe)).field(FIELD(Fidback)).field(FIELD(TakeoverFeedbacks))
         .field(FIELD(wsiadanie)).field(FIELD(m_AudioSource)).field(FIELD(Autodziala)).field(FIELD(otwieranieL))
         .field(FIELD(otwieranieR)).field(FIELD(player)).field(FIELD(blokadawsiadania)).field(FIELD(BlockedDoorsLeft))
         .field(FIELD(BlockedDoorsRighta)).field(FIELD(carEnterLock)).field(FIELD(enterlockcount))
         .field(FIELD(blokadakurutyny)).field(FIELD(wyrzucil)).field(FIELD(Dron)).field(FIELD(wchodziL));
    }

private:
    Seq Wylącz();
    Seq Wlącz();
    bool enterRequested() const;
    Ref<CharacterMovement> m_carWalking;  // the car's own walking, for AI drivers
};

}  // namespace miasto
