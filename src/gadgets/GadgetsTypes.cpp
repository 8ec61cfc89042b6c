/*
 * Adds seven gadget components to the shared TypeRegistry, pairing each C++ type with the string
 * it is registered under. A lookup of one of these names through the registry depends on
 * registerGadgetsTypes() having run first.
 */
#include "gadgets/GadgetsTypes.h"

#include "gadgets/CharacterDrone.h"
#include "gadgets/CharacterReleaseDrone.h"
#include "gadgets/CharacterReleaseShield.h"
#include "gadgets/DroneHover.h"
#include "gadgets/DroneLaserSight.h"
#include "gadgets/Projectile.h"
#include "gadgets/TurretAI.h"
#include "platform/framework/CharacterMovement.h"
#include "platform/framework/FeedbackPlayer.h"
#include "platform/framework/InputManager.h"
#include "platform/scene/ReflectionImpl.h"

namespace miasto {
void registerGadgetsTypes() {
    auto& t = TypeRegistry::instance();
    t.add<CharacterDrone>("CharacterDrone");
    // This type and the next also pass CharacterAbility as a second type argument; the other five
    // are added alone.
    t.add<CharacterReleaseDrone, CharacterAbility>("CharacterReleaseDrone");
    t.add<CharacterReleaseShield, CharacterAbility>("CharacterReleaseShield");
    t.add<DroneHover>("DroneHover");
    t.add<DroneLaserSight>("DroneLaserSight");
    t.add<Projectile>("Projectile");
    t.add<TurretAI>("TurretAI");
}
}  // namespace miasto
