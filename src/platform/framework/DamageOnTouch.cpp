/*
 * Damages and knocks back objects in its trigger volume and keeps the obstacle-contact flag. Enter
 * and stay both go through Colliding, which filters the object and branches on whether it has a
 * Health. Meanwhile update measures the velocity used for speed-based knock-back and drops the
 * flag when the contact no longer counts. Hits rely on awake having set the owner and its health.
 */
#include "platform/framework/DamageOnTouch.h"

#include <algorithm>

#include "platform/framework/CharacterAbility.h"
#include "platform/framework/FeedbackPlayer.h"
#include "platform/framework/Health.h"
#include "platform/framework/TopDownController.h"
#include "platform/scene/Collider.h"
#include "platform/scene/Scene.h"

namespace miasto {

void DamageOnTouch::awake() {
    if (!Owner) Owner = &gameObject();
    // Self-damage goes to the owner's health, which may sit on another object than this one.
    _health = Owner->getComponent<Health>();
    _positionLastFrame = transform().position();
    // The car movement is a game type; the framework only knows it by name.
    _CharacterCarMovement =
        dynamic_cast<CharacterAbility*>(gameObject().getComponentByTypeName("CharacterCarMovement"));
}

void DamageOnTouch::update() {
    const float dt = time().deltaTime;
    const Vec3 p = transform().position();
    // A zero time step keeps the last velocity and avoids dividing by zero. Moving 0.5 units in
    // 0.02 s gives 25 units/s.
    if (dt > 0) _velocity = (p - _positionLastFrame) / dt;
    _positionLastFrame = p;

    GameObject* touched = uderzony.get();
    if (!touched || !touched->activeSelf()) colidering = 0;
    if (Health* h = _colliderHealth.get(); h && h->CurrentHealth == 0) colidering = 0;
}

void DamageOnTouch::onTriggerEnter(Collider& other) {
    GameObject& o = other.gameObject();
    uderzony = &o;
    Colliding(o);
    // Checked outside Colliding, so the flag goes up even for an ignored object or while this
    // component is disabled.
    if (ObstacleLayerMask.contains(o.layer())) {
        colidering = 1.0f;
        _obstacle = &other;
    }
}

void DamageOnTouch::onTriggerStay(Collider& other) { Colliding(other.gameObject()); }

void DamageOnTouch::onTriggerExit(Collider&) { colidering = 0; }

void DamageOnTouch::IgnoreGameObject(GameObject* o) {
    if (o) IgnoredGameObjects.push_back(o);
}

void DamageOnTouch::StopIgnoringObject(GameObject* o) {
    // Removes every entry for the object, so one call is enough even if it was added twice.
    std::erase_if(IgnoredGameObjects, [o](const Ref<GameObject>& r) { return r.get() == o; });
}

void DamageOnTouch::Colliding(GameObject& other) {
    // Recorded ahead of the filters, so it can also name an object that isn't hurt.
    uderzony = &other;
    if (!isActiveAndEnabled()) return;
    if (&other == Owner.get()) return;
    for (const Ref<GameObject>& r : IgnoredGameObjects)
        if (r.get() == &other) return;
    if (!TargetLayerMask.contains(other.layer())) return;
    _colliderHealth = other.getComponent<Health>();
    // An object whose Health is already at zero takes neither branch: no feedback plays and no
    // self-damage follows.
    if (Health* h = _colliderHealth.get()) {
        if (h->CurrentHealth > 0) OnCollideWithDamageable(*h);
    } else {
        OnCollideWithNonDamageable();
    }
}

void DamageOnTouch::OnCollideWithDamageable(Health& health) {
    // An invulnerable victim also gets no knock-back, and the hit costs the owner nothing.
    if (health.Invulnerable) return;
    GameObject& victim = health.gameObject();
    if (TopDownController* c = victim.getComponent<TopDownController>();
        c && DamageCausedKnockbackType == KnockbackStyles::AddForce && !health.ImmuneToKnockback) {
        Vec3 along = DamageCausedKnockbackDirection == KnockbackDirections::BasedOnSpeed
            ? _velocity
            : victim.transform().position() - Owner->transform().position();
        along = Vec3{along.x, 0, along.z}.normalized();
        // With the default force and a push along x, knock is (10, 2, 0), which goes to Impact as
        // a unit direction and a strength of about 10.2.
        const Vec3 knock = along * DamageCausedKnockbackForce.x + Vec3::up() * DamageCausedKnockbackForce.y;
        if (knock.length() > 0) c->Impact(knock.normalized(), knock.length());
    }
    if (FeedbackPlayer* f = HitDamageableFeedback.get()) f->PlayFeedbacks(transform().position(), 1);
    health.Damage(DamageCaused, Owner.get(), 0.5f, InvincibilityDuration);
    SelfDamage(DamageTakenEveryTime + DamageTakenDamageable);
}

void DamageOnTouch::OnCollideWithNonDamageable() {
    if (FeedbackPlayer* f = HitNonDamageableFeedback.get()) f->PlayFeedbacks(transform().position(), 1);
    SelfDamage(DamageTakenEveryTime + DamageTakenNonDamageable);
}

void DamageOnTouch::SelfDamage(int damage) {
    // The self-damage fields default to 0, so this normally ends here without touching the owner's
    // health.
    if (damage <= 0) return;
    if (Health* h = _health.get()) h->Damage(damage, &gameObject(), 0.5f, DamageTakenInvincibilityDuration);
}

}  // namespace miasto
