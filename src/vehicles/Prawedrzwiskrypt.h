// The right door of a hover car: getting in through it, and telling the left door script whether
// the right door is blocked. Getting out is handled by the left door script for the whole car.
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
class CharacterEnterCar;
class CharacterMovement;
class CharacterOrientation3D;
class CharacterOrientation3DCar;
class DamageOnTouch;
class FeedbackPlayer;
class InputManager;
class Seq;
class TopDownController;
class TopDownController3DCar;

class Prawedrzwiskrypt : public CharacterAbility {
public:
    Ref<GameObject> auto_;          // the car's root ("auto" in scene files)
    Ref<GameObject> autobody;
    Ref<GameObject> Drzwilewe, Drzwiprawe;
    Ref<GameObject> Fidback;        // the same object as the left script's
    Ref<FeedbackPlayer> TakeoverFeedbacks;
    std::string wsiadanie;
    Ref<AudioSource> m_AudioSource;  // the same source as the left script's
    Ref<CharacterEnterCar> _CharacterEnterCar;  // the left door script, whose Autodziala this clears

    int Autodziala = 0;
    Ref<Animator> otwieranieR, otwieranieL;
    Ref<GameObject> player;
    Ref<CharacterMovement> _CharacterMovement;
    Ref<DamageOnTouch> _DamageOnTouch;
    Ref<CharacterController> _characterController;
    Ref<TopDownController> _topDownController;
    Ref<TopDownController3DCar> _TopDownController3DCar;
    Ref<CharacterCarMovement> _CharacterCarMovement;
    Ref<CharacterOrientation3DCar> _CharacterOrientation3DCar;
    Ref<CharacterOrientation3D> _CharacterOrientation3D;
    Ref<Character> _Character;
    Ref<AIBrain> _AIBrain;
    Ref<InputManager> _inputManager2;
    Ref<GameObject> kamera;
    bool wyrzucil = false;
    int blokadakurutyny = 0;
    Ref<GameObject> Dron;
    bool blokadawsiadaniap = false;
    bool BlockedDoorsRight = false;

    void start() override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    void onCollisionEnter(const Collision&) override { BlockedDoorsRight = true; }
    void onCollisionStay(const Collision&) override { BlockedDoorsRight = true; }

    static void reflect(Reflector<Prawedrzwiskrypt>& r) {
        r.field("auto", &Prawedrzwiskrypt::auto_).field(FIELD(autobody)).field(FIELD(Drzwilewe)).field(FIELD(Drzwiprawe))
         .field(FIELD(Fidback)).field(FIELD(TakeoverFeedbacks)).field(FIELD(wsiadanie)).field(FIELD(m_AudioSource))
         .field(FIELD(_CharacterEnterCar)).field(FIELD(Autodziala)).field(FIELD(otwieranieR)).field(FIELD(otwieranieL))
         .field(FIELD(player)).field(FIELD(wyrzucil)).field(FIELD(blokadakurutyny)).field(FIELD(Dron))
         .field(FIELD(blokadawsiadaniap)).field(FIELD(BlockedDoorsRight));
    }

private:
    Seq Wylącz();
    Ref<CharacterMovement> m_carWalking;
};

}  // namespace miasto
