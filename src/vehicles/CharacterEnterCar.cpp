/*
 * Lets the player in through the left door of a hover car and out through whichever door is free.
 * The trigger callbacks note what blocks the door and start boarding, update tests the conditions
 * for leaving, and the coroutine Wlącz parks the car in two steps around a one-second wait. The
 * right door's script is a partner throughout: its blocked flag is copied every frame, and its
 * figure and animators are used when this script has none.
 */
#include "vehicles/CharacterEnterCar.h"

#include "vehicles/CarDoorSteps.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/framework/AIBrain.h"
#include "platform/framework/Character.h"
#include "platform/framework/CharacterMovement.h"
#include "platform/framework/CharacterOrientation3D.h"
#include "platform/framework/DamageOnTouch.h"
#include "platform/framework/InputManager.h"
#include "platform/physics/CharacterController.h"
#include "platform/scene/Collider.h"
#include "platform/scene/Seq.h"
#include "vehicles/CharacterCarMovement.h"
#include "vehicles/CharacterOrientation3DCar.h"
#include "vehicles/Prawedrzwiskrypt.h"
#include "vehicles/TopDownController3DCar.h"

namespace miasto {

void CharacterEnterCar::start() {
    // No ability processing of its own: the character's phases have nothing to set up here.
    _initialized = true;
    wyrzucil = false;
    initTakeoverFeedbacks();
    findInputManager();
    Fidback->setActive(false);
    m_AudioSource = getComponent<AudioSource>();
    m_AudioSource->Stop();
    carEnterLock = false;

    findCarParts();
    // The right exit point is also the object that carries the right door's script, and update
    // uses that script without a null test.
    _Prawedrzwiskrypt = WyjsciePrawe->getComponent<Prawedrzwiskrypt>();

    // The car starts with damage and driving off and the ID "auto", the same values Wlącz puts
    // back after a ride.
    _DamageOnTouch->setEnabled(false);
    _CharacterCarMovement->setEnabled(false);
    _Character->PlayerID = "auto";
    // An AI-driven car shows its driving effects.
    if (AIBrain* brain = _AIBrain.get(); brain && brain->enabled()) Fidback->setActive(true);
}

HoverCarDoor* CharacterEnterCar::otherDoor() const { return _Prawedrzwiskrypt.get(); }

void CharacterEnterCar::onTriggerStay(Collider& other) {
    GameObject& o = other.gameObject();
    if (o.compareTag("DialogNPC")) blokadawsiadania = true;
    // While the car is driven, anything in the zone counts as an obstacle to getting out, not just
    // a "DialogNPC".
    if (carDriven()) BlockedDoorsLeft = true;
    // The left door looks its animators up for anyone in the zone, before the checks.
    refreshDoorAnimators();
    if (o.name() != "PlayerA" || blokadawsiadania || carWrecked() || !enterRequested()) return;

    wchodziL = true;
    getIn(otwieranieL, "StartAnimatingL");
    startEntering();
}

void CharacterEnterCar::onTriggerExit(Collider& other) {
    // Any collider leaving clears the flag; if another is still inside, its next stay callback
    // sets it again.
    BlockedDoorsLeft = false;
    if (other.gameObject().compareTag("DialogNPC")) blokadawsiadania = false;
}

void CharacterEnterCar::update() {
    BlockedDoorsRighta = _Prawedrzwiskrypt->BlockedDoorsRight;
    quietWhileWrecked(carDriven() && !_leave.leaving);
    const bool requested = enterRequested();
    // Comes before the early returns so that the guard is also told about frames without a
    // request.
    _leave.watch(carDriven(), requested);
    if (!requested) {
        if (Animator* a = otwieranieL.get()) a->SetBool("StartAnimatingL", false);
        if (Animator* a = otwieranieR.get()) a->SetBool("StartAnimatingR", false);
        return;
    }
    if (!_leave.mayLeave()) return;
    const CharacterCarMovement& driving = *_CharacterCarMovement;
    // This is an exact test of the last stick sample, not of speed: a reading of 0.01 on either
    // axis keeps the player in.
    if (driving._horizontalMovemento != 0 || driving._verticalMovemento != 0) return;
    // One free door is enough, and the left one is preferred below.
    if (BlockedDoorsLeft && BlockedDoorsRighta) return;
    if (!driving.enabled()) return;

    // The request has to be seen on two such frames before the first leave.
    if (!cardoors::leaveUnlocked(carEnterLock, enterlockcount)) {
        cardoors::askForSecondPress(services(), _toldSecondPress);
        return;
    }

    Prawedrzwiskrypt& right = *_Prawedrzwiskrypt;
    // This script's player can be unset, for instance after boarding on the right, and then the
    // right script must have one. The door animators below fall back the same way.
    GameObject& figure = player ? *player : *right.player;
    if (!BlockedDoorsLeft) {
        // The figure is placed now but activated only after the wait in Wlącz.
        figure.transform().setPosition(WyjscieLewe->transform().position());
        Animator& door = otwieranieL ? *otwieranieL : *right.otwieranieL;
        door.SetBool("StartAnimatingL", true);
    } else {
        figure.transform().setPosition(WyjsciePrawe->transform().position());
        Animator& door = otwieranieR ? *otwieranieR : *right.otwieranieR;
        door.SetBool("StartAnimatingR", true);
    }
    startCoroutine(Wlącz());
}

Seq CharacterEnterCar::Wlącz() {
    _leave.leaving = true;
    Autodziala = 2;
    // Both door scripts get the same value, so neither is left in the state of the ride.
    _Prawedrzwiskrypt->Autodziala = 2;
    if (CharacterOrientation3D* o = _CharacterOrientation3D.get()) o->setEnabled(false);
    _inputManager2->autokola = false;
    co_await WaitSeconds{1};

    // The driving parts stay on through the wait and go off together here, before the figure
    // appears.
    m_carWalking->setEnabled(false);
    _DamageOnTouch->setEnabled(false);
    _characterController->setEnabled(false);
    _topDownController->setEnabled(false);
    _CharacterCarMovement->setEnabled(false);
    _CharacterOrientation3DCar->setEnabled(false);
    _TopDownController3DCar->setEnabled(false);
    _Character->PlayerID = "auto";
    auto_->setTag("PlayerCar");
    m_AudioSource->Stop();
    Fidback->setActive(false);
    // Looked up again with the same fallback, because the coroutine is not handed the figure
    // chosen in update.
    GameObject& figure = player ? *player : *_Prawedrzwiskrypt->player;
    figure.setActive(true);
    cardoors::gotOut(services());
    // Only the flag is reset; enterlockcount keeps its value.
    carEnterLock = false;
    _leave.leaving = false;
    _Character->CharacterType = CharacterTypes::AI;
}

}  // namespace miasto
