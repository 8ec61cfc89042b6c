// Poses a model from an animator parameter: while the parameter is on, the target swings from
// its off pose to its on pose (local position and rotation) over `seconds`, and back when it goes
// off. A rise swings on for at least `holdSeconds`, so a parameter that is on for one frame (a
// door opened by a tap) still plays the whole swing. Several can pose the same model or drive
// different children from one animator.
#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class Animator;

class AnimatorPose : public Component {
public:
    Ref<Animator> animator;         // whose parameter; the one on this object when none
    std::string parameter;          // a bool, or a float read as on above 0.5
    Ref<GameObject> target;         // the posed object; this one when none
    Vec3 offPosition, offRotation;  // local pose while off; rotation in Euler degrees
    Vec3 onPosition, onRotation;    // local pose while on
    float seconds = 0.5f;           // one full swing, either way; 0 jumps
    float holdSeconds = 0;          // after a rise, the swing goes on for at least this long
    float weight = 0;               // where the pose stands: 0 off, 1 on

    static void reflect(Reflector<AnimatorPose>& r) {
        r.field(FIELD(animator))
            .field(FIELD(parameter))
            .field(FIELD(target))
            .field(FIELD(offPosition))
            .field(FIELD(offRotation))
            .field(FIELD(onPosition))
            .field(FIELD(onRotation))
            .field(FIELD(seconds))
            .field(FIELD(holdSeconds))
            .field(FIELD(weight));
    }

    void start() override;
    void update() override;

private:
    void pose();
    bool _wasOn = false;
    float _held = 0;
};

}  // namespace miasto
