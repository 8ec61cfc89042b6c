/*
 * Enters the four camera components in the type registry, each under its class name as a string,
 * so they can be looked up by name.
 */
#include "camera/CameraTypes.h"

#include "camera/CameraFollowCustom.h"
#include "camera/CameraFollowMoja.h"
#include "camera/CameraZoom.h"
#include "camera/WASDMovement.h"
#include "platform/scene/ReflectionImpl.h"

namespace miasto {
void registerCameraTypes() {
    auto& t = TypeRegistry::instance();
    t.add<CameraFollowCustom>("CameraFollowCustom");
    t.add<CameraZoom>("CameraZoom");
    t.add<WASDMovement>("WASDMovement");
    t.add<CameraFollowMoja>("CameraFollowMoja");
}
}  // namespace miasto
