// A volume that only records a house number as where the next run starts.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class DoorHousSpawn : public Component {
public:
    int NumerDomu = 0;

    void onTriggerEnter(Collider& other) override;

    static void reflect(Reflector<DoorHousSpawn>& r) { r.field(FIELD(NumerDomu)); }
};

}  // namespace miasto
