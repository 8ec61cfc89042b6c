/*
 * Collects the car components that a hover car door switches and runs the coroutine that hands the
 * car to the player. A door calls findCarParts while starting up, and startEntering once a request
 * is accepted. After a second's wait the sequence ends AI control, turns the hover movement on and
 * turns the car's walking off.
 */
#include "vehicles/HoverCarDoor.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/framework/AIBrain.h"
#include "platform/framework/Character.h"
#include "platform/framework/CharacterMovement.h"
#include "platform/framework/CharacterOrientation3D.h"
#include "platform/framework/DamageOnTouch.h"
#include "platform/framework/FeedbackPlayer.h"
#include "platform/framework/InputManager.h"
#include "platform/physics/CharacterController.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Seq.h"
#include "vehicles/CharacterCarMovement.h"
#include "vehicles/CharacterOrientation3DCar.h"
#include "vehicles/TopDownController3DCar.h"

namespace miasto {

void HoverCarDoor::initTakeoverFeedbacks() {
    if (FeedbackPlayer* f = TakeoverFeedbacks.get()) f->Initialization(&gameObject());
}

// autobody and auto_ must be set before this runs. The entering sequence tests only the brain and
// _CharacterOrientation3D for absence, so the other parts it switches have to be on the car.
void HoverCarDoor::findCarParts() {
    _DamageOnTouch = autobody->getComponent<DamageOnTouch>();
    GameObject& car = *auto_;
    _Character = car.getComponent<Character>();
    _characterController = car.getComponent<CharacterController>();
    _TopDownController3DCar = car.getComponent<TopDownController3DCar>();
    _topDownController = car.getComponent<TopDownController>();
    _CharacterCarMovement = car.getComponent<CharacterCarMovement>();
    _CharacterOrientation3DCar = car.getComponent<CharacterOrientation3DCar>();
    _CharacterOrientation3D = car.getComponent<CharacterOrientation3D>();
    _AIBrain = car.getComponent<AIBrain>();
    m_carWalking = car.getComponent<CharacterMovement>();
}

bool HoverCarDoor::carDriven() const {
    const CharacterCarMovement* m = _CharacterCarMovement.get();
    return m && m->enabled();
}

void HoverCarDoor::refreshDoorAnimators() {
    if (GameObject* d = Drzwilewe.get()) otwieranieL = d->getComponent<Animator>();
    if (GameObject* d = Drzwiprawe.get()) otwieranieR = d->getComponent<Animator>();
}

void HoverCarDoor::startEntering() {
    if (firstRequest(blokadakurutyny)) startCoroutine(Wylącz());
}

Seq HoverCarDoor::Wylącz() {
    co_await WaitSeconds{1};
    // An enabled brain is what marks the car as AI-driven, so this has to come before the brain is
    // switched off below.
    if (AIBrain* brain = _AIBrain.get(); !wyrzucil && brain && brain->enabled()) {
        if (FeedbackPlayer* f = TakeoverFeedbacks.get()) f->PlayFeedbacks(transform().position(), 1);
        wyrzucil = true;
    }
    _Character->PlayerID = "Player1";
    _Character->SetPlayerID("Player1");
    if (AIBrain* brain = _AIBrain.get()) brain->setEnabled(false);

    _DamageOnTouch->setEnabled(true);
    _characterController->setEnabled(true);
    _topDownController->setEnabled(true);
    // From here on carDriven() is true, which the right door's trigger reads to report itself
    // blocked.
    _CharacterCarMovement->setEnabled(true);
    if (!_CharacterCarMovement->ModernHoover) _CharacterOrientation3DCar->setEnabled(true);
    if (CharacterOrientation3D* o = _CharacterOrientation3D.get()) o->setEnabled(false);
    if (_CharacterCarMovement->ModernHoover) _inputManager2->autokola = true;
    _TopDownController3DCar->setEnabled(true);
    _CharacterMovement->MovementForbidden = false;

    announceEntered();
    // Back to 0 so that a later request can start the sequence again.
    blokadakurutyny = 0;
    m_carWalking->setEnabled(false);
    takeOver();
}

}  // namespace miasto
