/*
 * Turns the player's presence in the right door's trigger into a request to enter: if nothing
 * forbids it, the door is opened and the base class's entering sequence requested.
 */
#include "vehicles/Prawedrzwiskrypt.h"

#include "platform/anim/Animator.h"
#include "platform/framework/AIBrain.h"
#include "platform/scene/Collider.h"
#include "vehicles/CharacterEnterCar.h"

namespace miasto {

void Prawedrzwiskrypt::start() {
    _initialized = true;
    findInputManager();
    initTakeoverFeedbacks();
    findCarParts();
    // A reference that is already set is kept. Otherwise the left door is recognised by its
    // WyjsciePrawe pointing at this object.
    if (!_CharacterEnterCar)
        for (CharacterEnterCar* left : auto_->getComponentsInChildren<CharacterEnterCar>(true))
            if (left->WyjsciePrawe.get() == &gameObject()) _CharacterEnterCar = left;
}

HoverCarDoor* Prawedrzwiskrypt::otherDoor() const { return _CharacterEnterCar.get(); }

void Prawedrzwiskrypt::onTriggerStay(Collider& other) {
    GameObject& o = other.gameObject();
    if (o.compareTag("DialogNPC")) blokadawsiadaniap = true;
    if (carDriven()) BlockedDoorsRight = true;
    if (o.name() != "PlayerA" || blokadawsiadaniap || carWrecked() || !enterRequested()) return;

    // The right door looks its animators up only when the player is getting in.
    refreshDoorAnimators();
    getIn(otwieranieR, "StartAnimatingR");
    // Taking over an AI-driven car opens both doors.
    if (AIBrain* brain = _AIBrain.get(); brain && brain->enabled()) otwieranieL->SetBool("StartAnimatingL", true);
    startEntering();
}

void Prawedrzwiskrypt::onTriggerExit(Collider& other) {
    // Whatever leaves clears the flag; if something else is still inside while the car is driven,
    // the next stay call sets it again.
    BlockedDoorsRight = false;
    if (other.gameObject().compareTag("DialogNPC")) blokadawsiadaniap = false;
}

}  // namespace miasto
