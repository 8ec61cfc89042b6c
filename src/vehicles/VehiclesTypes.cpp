/*
 * Enters the hover cars' component types in the process-wide type registry, each with its C++
 * class, its base class and a name. The single function holds no state of its own and works on the
 * registry's shared instance.
 */
#include "vehicles/VehiclesTypes.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/framework/Character.h"
#include "platform/framework/CharacterMovement.h"
#include "platform/framework/CharacterOrientation3D.h"
#include "platform/framework/FeedbackPlayer.h"
#include "platform/framework/InputManager.h"
#include "platform/scene/ReflectionImpl.h"
#include "vehicles/CharacterCarMovement.h"
#include "vehicles/CharacterEnterCar.h"
#include "vehicles/CharacterOrientation3DCar.h"
#include "vehicles/Prawedrzwiskrypt.h"
#include "vehicles/TopDownController3DCar.h"

namespace miasto {

void registerVehiclesTypes() {
    auto& t = TypeRegistry::instance();
    // The name is passed as text apart from the class, so renaming a class here leaves its
    // registered name as it was until the string is changed too.
    t.add<TopDownController3DCar, TopDownController>("TopDownController3DCar");
    t.add<CharacterCarMovement, CharacterAbility>("CharacterCarMovement");
    t.add<CharacterOrientation3DCar, CharacterAbility>("CharacterOrientation3DCar");
    t.add<CharacterEnterCar, CharacterAbility>("CharacterEnterCar");
    t.add<Prawedrzwiskrypt, CharacterAbility>("Prawedrzwiskrypt");
}

}  // namespace miasto
