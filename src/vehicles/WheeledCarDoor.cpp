/*
 * Carries out what both doors of a wheeled car share when the player gets in. Approaching a door
 * looks up the car's parts, getting in opens the door and starts a coroutine, and that coroutine
 * hands over control after a delay. The door lookup has to come first, since it fills the wheel
 * vehicle that the coroutine switches on.
 */
#include "vehicles/WheeledCarDoor.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/framework/Character.h"
#include "platform/framework/CharacterMovement.h"
#include "platform/framework/DamageOnTouch.h"
#include "platform/framework/InputManager.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Seq.h"
#include "vehicles/CarDoorSteps.h"
#include "vehicles/WheelVehicle.h"

namespace miasto {

bool WheeledCarDoor::carDriven() const {
    const WheelVehicle* v = _WheelVehicle.get();
    return v && v->enabled();
}

void WheeledCarDoor::playerAtDoor(bool rightFirst) {
    _WheelVehicle = auto_->getComponent<WheelVehicle>();
    _WheelVehicle->Handbrake(false);
    auto refresh = [](Ref<Animator>& animator, GameObject* door) {
        // A door that is not set leaves its animator reference as it was.
        if (door) animator = door->getComponent<Animator>();
    };
    if (rightFirst) {
        refresh(otwieranieR, Drzwiprawe.get());
        refresh(otwieranieL, Drzwilewe.get());
    } else {
        refresh(otwieranieL, Drzwilewe.get());
        refresh(otwieranieR, Drzwiprawe.get());
    }
}

void WheeledCarDoor::getIn(const Ref<Animator>& door, const char* parameter) {
    claimAndOpen(door, parameter);
    // Further requests during the sequence do not start a second one; the coroutine sets the
    // counter back to zero at its end.
    if (firstRequest(_enterRequests)) startCoroutine(Wylącz());
}

void WheeledCarDoor::freezeCar(bool frozen) {
    Auto_Rigidbody = auto_->getComponent<Rigidbody>();
    Auto_Rigidbody->constraints = ConstraintFlags{frozen ? uint32_t(FreezeAll) : uint32_t(ConstraintsNone)};
}

Seq WheeledCarDoor::Wylącz() {
    _inputManager2->autokola = true;
    co_await WaitSeconds{1};
    _DamageOnTouch->setEnabled(true);
    _characterController->setEnabled(true);
    // The car is switched on before its body is unfrozen below, so it can move only once its
    // driving code is active.
    if (WheelVehicle* v = _WheelVehicle.get()) {
        v->setEnabled(true);
        v->isPlayer = true;
    }
    autobody->setLayer(10);
    freezeCar(false);
    _Character->PlayerID = "Player1";
    _CharacterMovement->MovementForbidden = false;
    announceEntered();
    _enterRequests = 0;
    takeOver();
}

}  // namespace miasto
