/*
 * Turns the offset to the brain's target into movement input, using a movement component looked up
 * once at initialisation.
 */
#include "platform/framework/AIActions.h"

#include <cmath>

#include "platform/framework/CharacterMovement.h"
#include "platform/scene/Scene.h"

namespace miasto {

void AIActionMoveTowardsTarget3D::Initialization() { m_movement = getComponent<CharacterMovement>(); }

void AIActionMoveTowardsTarget3D::PerformAction() {
    GameObject* t = target();
    CharacterMovement* m = m_movement.get();
    if (!t || !m) return;
    const Vec3 own = transform().position();
    const Vec3 d = t->transform().position() - own;
    m->SetMovement({d.x, d.z});
    // Must follow SetMovement to override it: at an offset of 0.4 in x and 5 in z, only z keeps
    // its input.
    if (std::fabs(d.x) < MinimumDistance) m->SetHorizontalMovement(0);
    if (std::fabs(d.z) < MinimumDistance) m->SetVerticalMovement(0);
}

void AIActionMoveTowardsTarget3D::OnExitState() {
    AIAction::OnExitState();
    if (CharacterMovement* m = m_movement.get()) m->SetMovement({});
}

}  // namespace miasto
