#include "world/WorldTypes.h"

#include "platform/audio/AudioSource.h"
#include "platform/scene/ReflectionImpl.h"
#include "world/DoorFunctions.h"
#include "world/DoubleSlidingDoorController.h"

namespace miasto {
void registerWorldTypes() {
    auto& t = TypeRegistry::instance();
    t.add<DoubleSlidingDoorController>("DoubleSlidingDoorController");
    t.add<DoorFunctions>("DoorFunctions");
}
}  // namespace miasto
