// Where a weapon points: the aim vector and what drives it. Weapons that aim carry one.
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
    Vec3 CurrentAim;  // world direction; zero when not aiming

    static void reflect(Reflector<WeaponAim>& r) { r.field(FIELD(AimControl)).field(FIELD(CurrentAim)); }
};

}  // namespace miasto
