/*
 * Adds the two service screen components to the shared type table, under the names that find()
 * looks up.
 */
#include "platform/services/ServicesTypes.h"

#include "platform/scene/ReflectionImpl.h"
#include "platform/services/AdvertPanel.h"
#include "platform/services/GamesServiceScreen.h"

namespace miasto {
void registerServicesTypes() {
    TypeRegistry::instance().add<GamesServiceScreen>("GamesServiceScreen");
    TypeRegistry::instance().add<AdvertPanel>("AdvertPanel");
}
}  // namespace miasto
