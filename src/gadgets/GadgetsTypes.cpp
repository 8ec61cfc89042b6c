#include "gadgets/GadgetsTypes.h"

#include "gadgets/DroneLaserSight.h"
#include "gadgets/Projectile.h"
#include "gadgets/TurretAI.h"
#include "platform/framework/FeedbackPlayer.h"
#include "platform/scene/ReflectionImpl.h"

namespace miasto {
void registerGadgetsTypes() {
    auto& t = TypeRegistry::instance();
    t.add<DroneLaserSight>("DroneLaserSight");
    t.add<Projectile>("Projectile");
    t.add<TurretAI>("TurretAI");
}
}  // namespace miasto
