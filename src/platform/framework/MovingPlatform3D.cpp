#include "platform/framework/MovingPlatform3D.h"

#include "platform/scene/Scene.h"

namespace miasto {

void MovingPlatform3D::awake() { m_start = transform().position() - Travel * Progress; }

void MovingPlatform3D::fixedUpdate() {
    const float dt = time().delta();
    // Written before the world steps, so the kinematic body is in place for this step's contacts.
    if (SpinSpeed != 0) transform().rotate(Vec3::up(), SpinSpeed * dt, Space::World);
    const float length = Travel.length();
    if (Speed <= 0 || length <= 0) return;
    if (m_wait > 0) {
        m_wait -= dt;
        return;
    }
    Progress += m_direction * Speed * dt / length;
    if (Progress >= 1 || Progress <= 0) {
        Progress = mathf::clamp01(Progress);
        m_direction = -m_direction;
        m_wait = WaitAtEnds;
    }
    transform().setPosition(m_start + Travel * Progress);
}

}  // namespace miasto
