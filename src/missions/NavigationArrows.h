// The guidance arrow: rides on whatever is tagged "Player" and turns, smoothly, toward its target.
// The missions and the mission selector write the target; none hides the arrow model.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class NavigationArrows : public Component {
public:
    Ref<GameObject> player;     // the object tagged "Player", found every frame
    Ref<GameObject> Strzalka1;  // the arrow model, active exactly while there is a target
    Ref<GameObject> target;     // what the arrow points at; none: no guidance
    bool wlaczone = false;      // there is a target this frame

    void update() override;

    static void reflect(Reflector<NavigationArrows>& r) {
        r.field(FIELD(player)).field(FIELD(Strzalka1)).field(FIELD(target)).field(FIELD(wlaczone));
    }

private:
    Vec3 targetPoint{};
    Quat targetRotation = Quat::identity();
};

}  // namespace miasto
