// A platform that shuttles back and forth between its start and start + Travel, pausing at each
// end, and may turn about the vertical as it goes (a turntable when Travel is zero). Characters
// standing on it ride along (their controllers follow the ground under them); one caught
// underneath is pushed out with PushForce.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class MovingPlatform3D : public Component {
public:
    float PushForce = 10;   // knock-back on what it lands on
    Vec3 Travel{0, 0, 10};  // from the start to the far end, world axes
    float Speed = 2;        // units/s; 0 stands still
    float WaitAtEnds = 1;   // seconds
    float Progress = 0;     // 0 at the start, 1 at the far end
    float SpinSpeed = 0;    // degrees/s about the vertical, clockwise seen from above

    void awake() override;
    void fixedUpdate() override;

    static void reflect(Reflector<MovingPlatform3D>& r) {
        r.field(FIELD(PushForce))
            .field(FIELD(Travel))
            .field(FIELD(Speed))
            .field(FIELD(WaitAtEnds))
            .field(FIELD(Progress))
            .field(FIELD(SpinSpeed));
    }

private:
    Vec3 m_start;
    float m_direction = 1;
    float m_wait = 0;
};

}  // namespace miasto
