/*
 * Runs the weapon as a timed state machine: WeaponInputStart leaves idle, update counts the state
 * down, and Use branches to a melee area or to pooled projectiles. The melee area has timers of
 * its own beside the state, so it can outlast the pause between uses. Melee hits go straight to
 * Health, while a projectile is handed its damage and target mask at launch. Both kinds start from
 * the owner's position and AimDirection, not from the weapon's own transform.
 */
#include "platform/framework/Weapon.h"

#include <algorithm>

#include "platform/framework/FeedbackPlayer.h"
#include "platform/framework/Health.h"
#include "platform/framework/InputManager.h"
#include "platform/framework/PooledProjectile.h"
#include "platform/framework/SoundManager.h"
#include "platform/framework/WeaponAim.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/Collider.h"
#include "platform/scene/ReflectionImpl.h"
#include "platform/scene/Scene.h"

namespace miasto {

void Weapon::reflect(Reflector<Weapon>& r) {
    r.field(FIELD(WeaponName))
        .field(FIELD(Kind))
        .field(FIELD(TriggerMode))
        .field(FIELD(DelayBeforeUse))
        .field(FIELD(TimeBetweenUses))
        .field(FIELD(DamageCaused))
        .field(FIELD(InvincibilityDuration))
        .field(FIELD(FlickerDuration))
        .field(FIELD(TargetLayerMask))
        .field(FIELD(WeaponUsedFeedback))
        .field(FIELD(WeaponUsedSfx))
        .field(FIELD(AreaOffset))
        .field(FIELD(AreaRadius))
        .field(FIELD(AreaDelay))
        .field(FIELD(ActiveDuration))
        .field(FIELD(ProjectileTemplate))
        .field(FIELD(PoolSize))
        .field(FIELD(ProjectileSpawnOffset))
        .field(FIELD(ProjectilesPerShot))
        .field(FIELD(Spread))
        .field(FIELD(WeaponState))
        .field(FIELD(Owner))
        .field(FIELD(UseCount))
        .field(FIELD(AreaOpen))
        .op(OP(WeaponInputStart))
        .op(OP(WeaponInputStop));
}

// Falls back to the weapon's own object while no owner is set or once the owner is gone.
GameObject& Weapon::OwnerObject() const {
    GameObject* o = Owner.get();
    return o ? *o : gameObject();
}

void Weapon::start() {
    // An owner given earlier through SetOwner is kept; otherwise the topmost ancestor becomes the
    // owner.
    if (!Owner) {
        GameObject* p = gameObject().parent();
        while (p && p->parent()) p = p->parent();
        Owner = p ? p : &gameObject();
    }
}

WeaponAim* Weapon::Aim() const { return gameObject().getComponentInChildren<WeaponAim>(true); }

// The result is level and of unit length, as lookRotation in the callers needs. An aim that is
// nearly zero or points straight up has no usable level part (under 0.001), so the owner's facing
// is tried next, then world forward.
Vec3 Weapon::AimDirection() const {
    if (WeaponAim* aim = Aim()) {
        Vec3 a = aim->CurrentAim;
        a.y = 0;
        if (a.sqrLength() > 1e-6f) return a.normalized();
    }
    Vec3 f = OwnerObject().transform().forward();
    f.y = 0;
    return f.sqrLength() > 1e-6f ? f.normalized() : Vec3::forward();
}

void Weapon::WeaponInputStart() {
    // Noted even while the weapon is busy: an automatic weapon pressed during the pause fires when
    // it ends, while the same press on a semi-automatic one is lost.
    m_triggerHeld = true;
    if (WeaponState != WeaponStates::WeaponIdle) return;
    WeaponState = WeaponStates::WeaponDelayBeforeUse;
    m_stateTime = DelayBeforeUse;
    // Without a delay the use happens within this call instead of at the next update.
    if (m_stateTime <= 0) {
        Use();
        WeaponState = WeaponStates::WeaponDelayBetweenUses;
        m_stateTime = TimeBetweenUses;
    }
}

// Letting go during DelayBeforeUse does not cancel the use that is coming.
void Weapon::WeaponInputStop() { m_triggerHeld = false; }

void Weapon::TurnWeaponOff() {
    m_triggerHeld = false;
    WeaponState = WeaponStates::WeaponIdle;
    AreaOpen = false;
    // Also drops an area still waiting to open, so a weapon disabled in mid-swing does not hurt
    // when it is enabled again.
    m_areaDelayLeft = m_areaLeft = 0;
}

void Weapon::onDisable() { TurnWeaponOff(); }

void Weapon::update() {
    const float dt = time().deltaTime;
    switch (WeaponState) {
        case WeaponStates::WeaponDelayBeforeUse:
            m_stateTime -= dt;
            if (m_stateTime <= 0) {
                Use();
                WeaponState = WeaponStates::WeaponDelayBetweenUses;
                m_stateTime = TimeBetweenUses;
            }
            break;
        case WeaponStates::WeaponDelayBetweenUses:
            m_stateTime -= dt;
            if (m_stateTime <= 0) {
                if (TriggerMode == TriggerModes::Auto && m_triggerHeld) {
                    Use();
                    // The pause restarts in full and the overshoot is dropped, so with frames of
                    // 0.03 s a pause of 0.4 s lasts 14 frames, 0.42 s.
                    m_stateTime = TimeBetweenUses;
                } else {
                    WeaponState = WeaponStates::WeaponIdle;
                }
            }
            break;
        default: break;
    }
    if (m_areaDelayLeft > 0) {
        m_areaDelayLeft -= dt;
        if (m_areaDelayLeft <= 0) {
            AreaOpen = true;
            m_areaLeft = ActiveDuration;
        }
    }
    if (AreaOpen) {
        // Checked before the time is counted down, so even an ActiveDuration shorter than a frame
        // gets a check.
        HurtInArea();
        m_areaLeft -= dt;
        if (m_areaLeft <= 0) AreaOpen = false;
    }
}

void Weapon::Use() {
    // WeaponUse shows only while this method runs; the caller sets the state that follows after it
    // returns.
    const WeaponStates before = WeaponState;
    WeaponState = WeaponStates::WeaponUse;
    ++UseCount;
    if (FeedbackPlayer* f = WeaponUsedFeedback.get()) f->PlayFeedbacks(transform().position(), 1);
    SoundManager::play(scene(), WeaponUsedSfx, transform().position());
    if (Kind == WeaponKinds::Melee)
        UseMelee();
    else
        UseProjectile();
    WeaponState = before;
}

void Weapon::UseMelee() {
    // Cleared per use, so the next swing can hurt the same victims again.
    m_hurtThisUse.clear();
    if (AreaDelay > 0) {
        m_areaDelayLeft = AreaDelay;
        return;
    }
    AreaOpen = true;
    m_areaLeft = ActiveDuration;
    HurtInArea();
}

void Weapon::HurtInArea() {
    PhysicsSystem* physics = PhysicsSystem::of(scene());
    if (!physics) return;
    GameObject& owner = OwnerObject();
    // AreaOffset is turned to the aim: (0, 1, 1) while aiming along +x lies at (1, 1, 0) from the
    // owner. Worked out anew at each check, so an open area follows the owner.
    const Vec3 centre = owner.transform().position() + Quat::lookRotation(AimDirection()) * AreaOffset;
    for (Collider* c : physics->overlapSphere(centre, AreaRadius, TargetLayerMask, true)) {
        GameObject& hit = c->gameObject();
        if (&hit == &owner || hit.isChildOf(&owner)) continue;
        Health* h = hit.getComponentInParent<Health>();
        if (!h || !h->isActiveAndEnabled() || &h->gameObject() == &owner) continue;
        // One victim may have several colliders and the area is checked every frame; this list is
        // what keeps it to one hit per use.
        if (std::any_of(m_hurtThisUse.begin(), m_hurtThisUse.end(), [h](const Ref<Health>& r) { return r.get() == h; }))
            continue;
        m_hurtThisUse.push_back(h);
        h->Damage(DamageCaused, &owner, FlickerDuration, InvincibilityDuration);
    }
}

GameObject* Weapon::NextPooled() {
    // Copies destroyed meanwhile are dropped first, so the entries used below still exist.
    std::erase_if(m_pool, [](const Ref<GameObject>& r) { return !r.get(); });
    for (const Ref<GameObject>& r : m_pool)
        if (!r->activeSelf()) return r.get();
    GameObject* original = ProjectileTemplate.get();
    if (!original) return nullptr;
    // At least one copy is allowed even with a PoolSize of 0, so the pool is not empty when
    // front() is read below.
    if (int(m_pool.size()) < std::max(PoolSize, 1)) {
        GameObject* copy = scene().instantiate(*original);
        copy->setActive(false);
        m_pool.push_back(copy);
        return copy;
    }
    // Every shot is still flying: the oldest one is taken back.
    GameObject* oldest = m_pool.front().get();
    // Moves the copy taken to the back: a, b, c becomes b, c, a, so the next shortage takes b.
    std::rotate(m_pool.begin(), m_pool.begin() + 1, m_pool.end());
    oldest->setActive(false);
    return oldest;
}

void Weapon::UseProjectile() {
    GameObject& owner = OwnerObject();
    const Vec3 aim = AimDirection();
    const Vec3 origin = owner.transform().position() + Quat::lookRotation(aim) * ProjectileSpawnOffset;
    const int shots = std::max(ProjectilesPerShot, 1);
    for (int i = 0; i < shots; ++i) {
        GameObject* shot = NextPooled();
        // Without a template nothing flies, though the use has already been counted and its sound
        // played.
        if (!shot) return;
        // Fans the shots evenly around the aim: a Spread of 10 gives -10, 0 and 10 degrees for
        // three shots, -5 and 5 for two.
        const float angle = shots > 1 ? Spread * (float(i) - float(shots - 1) / 2) : 0.0f;
        const Vec3 dir = Quat::angleAxis(angle, Vec3::up()) * aim;
        // Placed while still inactive, so a reused shot does not appear for a moment where it last
        // ended.
        shot->transform().setPositionAndRotation(origin, Quat::lookRotation(dir));
        shot->setActive(true);
        if (PooledProjectile* p = shot->getComponent<PooledProjectile>())
            p->Launch(dir, &owner, DamageCaused, InvincibilityDuration, TargetLayerMask);
    }
}

}  // namespace miasto
