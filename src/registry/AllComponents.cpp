#include "registry/AllComponents.h"

#include "platform/engine/PlatformTypes.h"
#include "platform/framework/FrameworkTypes.h"
#include "platform/render/components/RenderTypes.h"
#include "camera/CameraTypes.h"
#include "framework_ext/FrameworkExtTypes.h"
#include "frontend/FrontendTypes.h"
#include "gadgets/GadgetsTypes.h"
#include "ai/AiTypes.h"
#include "missions/MissionsTypes.h"
#include "world/WorldTypes.h"
#include "profile/ProfileTypes.h"
#include "vehicles/VehiclesTypes.h"
#include "vehicles/WheeledTypes.h"

namespace miasto {

void registerAllComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    registerPlatformTypes();
    registerRenderTypes();
    registerFrameworkTypes();
    registerProfileTypes();
    registerFrameworkExtTypes();
    registerCameraTypes();
    registerFrontendTypes();
    registerVehiclesTypes();
    registerWheeledTypes();
    registerGadgetsTypes();
    registerAiTypes();
    registerMissionsTypes();
    registerWorldTypes();
}

}  // namespace miasto
