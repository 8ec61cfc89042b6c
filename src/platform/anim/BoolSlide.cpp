/*
 * Slides the object by a fraction m_t of Offset from the rest position captured in start(),
 * leaving the transform alone once m_t equals its goal.
 */
#include "platform/anim/BoolSlide.h"

#include "platform/anim/Animator.h"
#include "platform/scene/Scene.h"

namespace miasto {

void BoolSlide::start() { m_rest = transform().localPosition(); }

void BoolSlide::lateUpdate() {
    const Animator* a = animator.get();
    const float target = a && a->GetBool(parameter) ? 1.0f : 0.0f;
    if (m_t == target) return;
    m_t = Vec3::moveTowards({m_t, 0, 0}, {target, 0, 0}, speed * time().deltaTime).x;
    transform().setLocalPosition(m_rest + Offset * m_t);
}

}  // namespace miasto
