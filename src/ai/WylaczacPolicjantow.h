// A police drop place's occupancy: taken while anything stands in its trigger volume. A leaving,
// switched-off or destroyed occupant ends its stay with an exit, so the place never stays taken.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class WylaczacPolicjantow : public Component {
public:
    bool blokada = false;  // something stands in the volume

    void onTriggerStay(Collider&) override { blokada = true; }
    void onTriggerExit(Collider&) override { blokada = false; }

    static void reflect(Reflector<WylaczacPolicjantow>& r) { r.field(FIELD(blokada)); }
};

}  // namespace miasto
