/*
 * Fills the shared type registry with the world components, tying each class to a name string. The
 * headers above supply the full class definitions that the template calls work on.
 */
#include "world/WorldTypes.h"

#include "platform/audio/AudioSource.h"
#include "platform/scene/ReflectionImpl.h"
#include "world/AktywatorObiektowWPolu.h"
#include "world/CylinderGuy.h"
#include "world/DoorFunctions.h"
#include "world/DoubleSlidingDoorController.h"
#include "world/FaceImportStart.h"
#include "world/FlickeringLight.h"
#include "world/FlickeringLights.h"
#include "world/FlickeringLightsDimer.h"
#include "world/NightFall.h"
#include "world/NightLamp.h"
#include "world/RotateCube.h"
#include "world/RotateObjects.h"
#include "world/WyciemniaczDlaMiasta.h"

namespace miasto {
// A new world component needs both its include and a line here. Scene data picks components by
// such type strings, so a changed string no longer matches data written with the old one.
void registerWorldTypes() {
    auto& t = TypeRegistry::instance();
    t.add<DoubleSlidingDoorController>("DoubleSlidingDoorController");
    t.add<DoorFunctions>("DoorFunctions");
    t.add<FlickeringLight>("FlickeringLight");
    t.add<FlickeringLights>("FlickeringLights");
    t.add<FlickeringLightsDimer>("FlickeringLightsDimer");
    t.add<NightLamp>("NightLamp");
    t.add<NightFall>("NightFall");
    t.add<WyciemniaczDlaMiasta>("WyciemniaczDlaMiasta");
    t.add<RotateCube>("RotateCube");
    t.add<RotateObjects>("RotateObjects");
    t.add<FaceImportStart>("FaceImportStart");
    t.add<AktywatorObiektowWPolu>("AktywatorObiektowWPolu");
    t.add<CylinderGuy>("CylinderGuy");
}
}  // namespace miasto
