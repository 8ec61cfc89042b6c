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
    if (std::fabs(d.x) < MinimumDistance) m->SetHorizontalMovement(0);
    if (std::fabs(d.z) < MinimumDistance) m->SetVerticalMovement(0);
}

void AIActionMoveTowardsTarget3D::OnExitState() {
    AIAction::OnExitState();
    if (CharacterMovement* m = m_movement.get()) m->SetMovement({});
}

}  // namespace miasto

#include "platform/framework/CharacterHandleWeapon.h"
#include "platform/framework/CharacterPathfinder3D.h"
#include "platform/framework/WeaponAim.h"

namespace miasto {

void AIActionPathfinderToTarget3D::Initialization() {
    m_pathfinder = getComponent<CharacterPathfinder3D>();
    m_movement = getComponent<CharacterMovement>();
}

void AIActionPathfinderToTarget3D::PerformAction() {
    CharacterPathfinder3D* p = m_pathfinder.get();
    if (!p) return;
    GameObject* t = target();
    if (!t) {
        p->Target = nullptr;
        return;
    }
    if (p->Target.get() != t) p->SetNewDestination(t);
}

void AIActionPathfinderToTarget3D::OnExitState() {
    AIAction::OnExitState();
    if (CharacterPathfinder3D* p = m_pathfinder.get()) p->Target = nullptr;
    if (CharacterMovement* m = m_movement.get()) m->SetMovement({});
}

void AIActionShoot3D::Initialization() { m_weapon = getComponent<CharacterHandleWeapon>(); }

void AIActionShoot3D::PerformAction() {
    CharacterHandleWeapon* w = m_weapon.get();
    if (!w) return;
    GameObject* t = target();
    if (!t) {
        if (w->ShootingHeld) w->ShootStop();
        return;
    }
    if (AimAtTarget)
        if (WeaponAim* aim = w->weaponAim()) {
            Vec3 d = t->transform().position() + ShootOffset - transform().position();
            d.y = 0;
            if (d.length() > 0) aim->SetCurrentAim(d / d.length());
        }
    if (!w->ShootingHeld) w->ShootStart();
}

void AIActionShoot3D::OnExitState() {
    AIAction::OnExitState();
    if (CharacterHandleWeapon* w = m_weapon.get()) w->ShootStop();
}

}  // namespace miasto
