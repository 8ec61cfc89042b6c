/*
 * Enters the wheeled cars' component types in the process-wide type registry under their text
 * names, so they sit beside whatever else is registered there.
 */
#include "vehicles/WheeledTypes.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/WheelCollider.h"
#include "platform/scene/ReflectionImpl.h"
#include "vehicles/CarCharacterMovement.h"
#include "vehicles/CharacterEnterCarKola.h"
#include "vehicles/ColliderCar.h"
#include "vehicles/EngineSoundManager.h"
#include "vehicles/PrawedrzwiskryptKola.h"
#include "vehicles/WheelVehicle.h"

namespace miasto {

void registerWheeledTypes() {
    auto& t = TypeRegistry::instance();
    t.add<WheelVehicle>("WheelVehicle");
    t.add<EngineSoundManager>("EngineSoundManager");
    // The door scripts name CharacterAbility as their base; the other types here are registered
    // without naming one.
    t.add<CharacterEnterCarKola, CharacterAbility>("CharacterEnterCarKola");
    t.add<PrawedrzwiskryptKola, CharacterAbility>("PrawedrzwiskryptKola");
    t.add<CarCharacterMovement>("CarCharacterMovement");
    t.add<ColliderCar>("ColliderCar");
}

}  // namespace miasto
