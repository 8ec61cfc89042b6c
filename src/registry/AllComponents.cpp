#include "registry/AllComponents.h"

#include "platform/engine/PlatformTypes.h"
#include "platform/framework/FrameworkTypes.h"
#include "camera/CameraTypes.h"
#include "framework_ext/FrameworkExtTypes.h"
#include "profile/ProfileTypes.h"
#include "vehicles/VehiclesTypes.h"

namespace miasto {

void registerAllComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    registerPlatformTypes();
    registerFrameworkTypes();
    registerProfileTypes();
    registerFrameworkExtTypes();
    registerCameraTypes();
    registerVehiclesTypes();
}

}  // namespace miasto
