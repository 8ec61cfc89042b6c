/*
 * Gathers the registration functions of the platform and the game's subsystems behind one call
 * that does its work only the first time. Including a header such as ProfileTypes.h registers
 * nothing; the subsystem's call has to stand in the list below.
 */
#include "registry/AllComponents.h"

#include "ai/AiTypes.h"
#include "camera/CameraTypes.h"
#include "framework_ext/FrameworkExtTypes.h"
#include "frontend/FrontendTypes.h"
#include "gadgets/GadgetsTypes.h"
#include "missions/MissionsTypes.h"
#include "platform/engine/PlatformTypes.h"
#include "platform/framework/FrameworkTypes.h"
#include "platform/render/components/RenderTypes.h"
#include "profile/ProfileTypes.h"
#include "vehicles/VehiclesTypes.h"
#include "vehicles/WheeledTypes.h"
#include "world/WorldTypes.h"

namespace miasto {

void registerAllComponents() {
    static bool done = false;
    if (done) return;
    // Set before the registrations run, so a nested call returns at once instead of starting them
    // again.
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
