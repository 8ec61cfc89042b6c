// Where a weapon points: the aim vector and what drives it. Weapons that aim carry one. With the
// primary or secondary movement as its control it follows that stick of the owner's input
// manager every frame; a stick at rest leaves no aim (the weapon then uses the owner's facing).
// Script leaves CurrentAim to whoever sets it (an AI).
#pragma once

#include <array>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

enum class AimControls { PrimaryMovement, SecondaryMovement, Script };
inline auto enumNames(AimControls) { return std::array{"PrimaryMovement", "SecondaryMovement", "Script"}; }

class WeaponAim : public Component {
public:
    AimControls AimControl = AimControls::SecondaryMovement;
    Vec3 CurrentAim;            // world direction; zero when not aiming
    float MinimumInput = 0.1f;  // a stick deflected less does not aim

    void update() override;
    void SetCurrentAim(Vec3 aim) { CurrentAim = aim; }

    static void reflect(Reflector<WeaponAim>& r) {
        r.field(FIELD(AimControl)).field(FIELD(CurrentAim)).field(FIELD(MinimumInput)).op(OP(SetCurrentAim));
    }
};

}  // namespace miasto
