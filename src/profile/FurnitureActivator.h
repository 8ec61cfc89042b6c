// The furniture in the player's house: shows exactly the pieces bought in the shop
// ("mebelaktywny" + index is 1), indexed like the shop's furniture list.
#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class FurnitureActivator : public Component {
public:
    std::vector<Ref<GameObject>> _RealFurniture;

    void start() override;

    static void reflect(Reflector<FurnitureActivator>& r) { r.field(FIELD(_RealFurniture)); }
};

}  // namespace miasto
