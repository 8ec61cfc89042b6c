/*
 * Finds the wheeled car's parts at start, then reports the player standing in the right door's
 * trigger to the base class and passes on an accepted request to get in.
 */
#include "vehicles/PrawedrzwiskryptKola.h"

#include "platform/anim/Animator.h"
#include "platform/framework/Character.h"
#include "platform/framework/DamageOnTouch.h"
#include "platform/physics/CharacterController.h"
#include "platform/scene/Collider.h"
#include "vehicles/CharacterEnterCarKola.h"
#include "vehicles/WheelVehicle.h"

namespace miasto {

void PrawedrzwiskryptKola::start() {
    _initialized = true;
    findInputManager();
    GameObject& car = *auto_;
    _DamageOnTouch = autobody->getComponent<DamageOnTouch>();
    _characterController = car.getComponent<CharacterController>();
    _WheelVehicle = car.getComponent<WheelVehicle>();
    _Character = car.getComponent<Character>();
    // Searched for only when no left door is set; the match is the one whose WyjsciePrawe is this
    // object.
    if (!_CharacterEnterCarKola)
        for (CharacterEnterCarKola* left : car.getComponentsInChildren<CharacterEnterCarKola>(true))
            if (left->WyjsciePrawe.get() == &gameObject()) _CharacterEnterCarKola = left;
}

WheeledCarDoor* PrawedrzwiskryptKola::otherDoor() const { return _CharacterEnterCarKola.get(); }

void PrawedrzwiskryptKola::onTriggerStay(Collider& other) {
    GameObject& o = other.gameObject();
    if (o.compareTag("DialogNPC")) blokadawsiadaniap = true;
    if (carDriven()) BlockedDoorsRight = true;
    if (o.name() != "PlayerA") return;
    // Reported before the checks below, so the base class learns of the player even when getting
    // in is refused.
    playerAtDoor(true);
    if (blokadawsiadaniap || carWrecked() || !enterRequested()) return;
    getIn(otwieranieR, "StartAnimatingR");
}

void PrawedrzwiskryptKola::onTriggerExit(Collider& other) {
    // Cleared by whatever leaves; a collider still inside a driven car's zone sets it again on its
    // next stay call.
    BlockedDoorsRight = false;
    if (other.gameObject().compareTag("DialogNPC")) blokadawsiadaniap = false;
}

}  // namespace miasto
