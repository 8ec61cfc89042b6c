/*
 * Adds the platform's component types, colliders first and then each subsystem's own set, to the
 * one type registry, where scripts look up components, fields and operations by name.
 */
#include "platform/engine/PlatformTypes.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioTypes.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/scene/Collider.h"
#include "platform/scene/ReflectionImpl.h"
#include "platform/services/ServicesTypes.h"
#include "platform/ui/UiTypes.h"

namespace miasto {
void registerPlatformTypes() {
    TypeRegistry::instance().add<Collider>("Collider");
    registerPhysicsTypes();
    registerUiTypes();
    registerAudioTypes();
    registerAnimTypes();
    registerServicesTypes();
}
}  // namespace miasto
