/*
 * Boards the player through the left door of a wheeled car and later lets them out on a free side.
 * Trigger callbacks record a blocked door and start boarding, update checks the conditions for
 * leaving, and Wlącz lets the car brake for a second before shutting it down. The right door's
 * script supplies its own blocked flag, plus a figure and animators where this script has none.
 * Both start and the end of Wlącz freeze the car, so it is parked the same way before and after a
 * ride.
 */
#include "vehicles/CharacterEnterCarKola.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/framework/Character.h"
#include "platform/framework/DamageOnTouch.h"
#include "platform/framework/InputManager.h"
#include "platform/physics/CharacterController.h"
#include "platform/scene/Collider.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Seq.h"
#include "vehicles/CarDoorSteps.h"
#include "vehicles/PrawedrzwiskryptKola.h"
#include "vehicles/WheelVehicle.h"

namespace miasto {

void CharacterEnterCarKola::start() {
    // No ability processing of its own: the character's phases have nothing to set up here.
    _initialized = true;
    findInputManager();
    // The next line uses the vehicle unchecked, so auto_ must carry this component.
    _WheelVehicle = auto_->getComponent<WheelVehicle>();
    _WheelVehicle->setEnabled(false);
    Fidback->setActive(false);
    m_AudioSource = getComponent<AudioSource>();
    m_AudioSource->Stop();
    carEnterLock = false;
    // The damage component sits on the body object, while the capsule and character are on auto_.
    _DamageOnTouch = autobody->getComponent<DamageOnTouch>();
    _characterController = auto_->getComponent<CharacterController>();
    _Character = auto_->getComponent<Character>();
    _Character->PlayerID = "auto";
    _PrawedrzwiskryptKola = WyjsciePrawe->getComponent<PrawedrzwiskryptKola>();
    _DamageOnTouch->setEnabled(false);
    freezeCar(true);
}

WheeledCarDoor* CharacterEnterCarKola::otherDoor() const { return _PrawedrzwiskryptKola.get(); }

void CharacterEnterCarKola::onTriggerStay(Collider& other) {
    GameObject& o = other.gameObject();
    // Only someone to talk to blocks this door.
    if (o.compareTag("DialogNPC")) {
        // This flag bars boarding whether or not the car is driven; BlockedDoorsLeft is raised
        // only during a ride and bars getting out on this side.
        blokadawsiadania = true;
        if (carDriven()) BlockedDoorsLeft = true;
    }
    if (o.name() != "PlayerA") return;
    // Runs before the refusals below, so it also happens when boarding is blocked or not
    // requested.
    playerAtDoor(false);
    if (blokadawsiadania || carWrecked() || !enterRequested()) return;
    wchodziL = true;
    getIn(otwieranieL, "StartAnimatingL");
}

void CharacterEnterCarKola::onTriggerExit(Collider& other) {
    // Cleared by any collider that leaves; a "DialogNPC" still inside raises it again on its next
    // stay callback.
    BlockedDoorsLeft = false;
    if (other.gameObject().compareTag("DialogNPC")) blokadawsiadania = false;
}

void CharacterEnterCarKola::update() {
    BlockedDoorsRighta = _PrawedrzwiskryptKola->BlockedDoorsRight;
    quietWhileWrecked(carDriven() && !_leave.leaving);
    const bool requested = enterRequested();
    // Stands ahead of the early returns so the guard also hears of frames on which nothing else
    // happens.
    _leave.watch(carDriven(), requested);
    // The capsule is on while the car is driven; a wreck's health switched it off, and the player
    // at the wheel of one can still get out.
    if (!_characterController->enabled() && !(carWrecked() && carDriven())) return;
    if (!requested) {
        if (Animator* a = otwieranieL.get()) a->SetBool("StartAnimatingL", false);
        if (Animator* a = otwieranieR.get()) a->SetBool("StartAnimatingR", false);
        return;
    }
    if (!_leave.mayLeave()) return;
    const float speed = _WheelVehicle->Speed();
    // Speed is signed, so the limit holds in reverse too: -10 and 10 let the player out, -12 and
    // 10.5 do not.
    if (speed < -10 || speed > 10) return;
    if (BlockedDoorsLeft && BlockedDoorsRighta) return;

    // Asked only once speed and doors allow leaving, so frames refused above do not count towards
    // the unlock.
    if (!cardoors::leaveUnlocked(carEnterLock, enterlockcount)) {
        cardoors::askForSecondPress(services(), _toldSecondPress);
        return;
    }

    // What this script has not seen yet, the right one has.
    PrawedrzwiskryptKola& right = *_PrawedrzwiskryptKola;
    GameObject& figure = player ? *player : *right.player;
    const bool leftFree = !BlockedDoorsLeft;
    // If the left side is blocked, leftFree is false, mine is otwieranieR, and an unset one falls
    // back to the right script's otwieranieR. One of the two must be set.
    const Ref<Animator>& mine = leftFree ? otwieranieL : otwieranieR;
    Animator& door = mine ? *mine : *(leftFree ? right.otwieranieL : right.otwieranieR);
    cardoors::getOutAt(figure, leftFree, *WyjscieLewe, *WyjsciePrawe, door);
    // The car may still be rolling at up to 10 here, so the brake goes on before the one-second
    // wait begins.
    _WheelVehicle->Handbrake(true);
    startCoroutine(Wlącz());
}

Seq CharacterEnterCarKola::Wlącz() {
    _leave.leaving = true;
    Autodziala = 2;
    _PrawedrzwiskryptKola->Autodziala = 2;
    _inputManager2->autokola = false;
    _WheelVehicle->isPlayer = false;  // with the handbrake on it brakes to a stop meanwhile
    co_await WaitSeconds{1};

    // Freezing waits until after the pause; done earlier, it would stop the car dead instead of
    // letting it brake.
    freezeCar(true);
    _DamageOnTouch->setEnabled(false);
    _characterController->setEnabled(false);
    if (WheelVehicle* v = _WheelVehicle.get()) v->setEnabled(false);
    autobody->setLayer(8);
    _Character->PlayerID = "auto";
    auto_->setTag("PlayerCar");
    m_AudioSource->Stop();
    Fidback->setActive(false);
    // The figure is looked up afresh after the wait, again falling back to the one the right door
    // saw.
    GameObject& figure = player ? *player : *_PrawedrzwiskryptKola->player;
    figure.setActive(true);
    cardoors::gotOut(services());
    // Resets the flag but not enterlockcount.
    carEnterLock = false;
    _leave.leaving = false;
    _Character->CharacterType = CharacterTypes::AI;
}

}  // namespace miasto
