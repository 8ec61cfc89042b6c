// Destroys the object Gracz names when performed (a figure that should vanish once its state
// is reached); with none set it does nothing.
#pragma once

#include "platform/framework/AIAction.h"

namespace miasto {

class AIActionSelfDestroy : public AIAction {
public:
    Ref<GameObject> Gracz;  // the object destroyed

    void PerformAction() override;

    static void reflect(Reflector<AIActionSelfDestroy>& r) { r.field(FIELD(Gracz)); }
};

}  // namespace miasto
