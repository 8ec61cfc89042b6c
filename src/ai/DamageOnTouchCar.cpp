/*
 * Deals contact damage and knockback from a car's trigger zone, and can hurt and push the car
 * itself. Trigger entry and stay both lead to Colliding, which filters the object and passes it on
 * by whether it has Health; those handlers play the feedback and call SelfDamage when there is
 * damage to take. update measures the zone's velocity, which later aims the knockback. Results of
 * the last hit are kept in fields, and SelfDamage relies on the touched car and collision point
 * stored there.
 */
#include "ai/DamageOnTouchCar.h"

#include <algorithm>

#include "platform/framework/FeedbackPlayer.h"
#include "platform/framework/Health.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Collider.h"
#include "platform/scene/Scene.h"
#include "vehicles/CharacterCarMovement.h"
#include "vehicles/TopDownController3DCar.h"

namespace miasto {

namespace {
// The base vector turned fully onto the direction (10 radians is past any angle), same length; a
// zero direction leaves it as it is.
Vec3 turnTowards(Vec3 base, Vec3 direction) { return Vec3::rotateTowards(base, direction, 10, 0); }
}  // namespace

void DamageOnTouchCar::awake() {
    _ignoredGameObjects.clear();
    // Looked up on the zone's own object, not on the car named by auto_, so self damage goes to
    // the Health found here.
    _health = getComponent<Health>();
    // Without a car in auto_ the controller reference stays empty, and SelfDamage then pushes
    // nothing.
    if (GameObject* car = auto_.get()) {
        _topDownController = car->getComponent<TopDownController3DCar>();
        _topDownController3D = _topDownController;
        _CharacterCarMovement = car->getComponent<CharacterCarMovement>();
    }
    _sphereCollider = getComponent<SphereCollider>();
    _boxCollider = getComponent<BoxCollider>();
    _gizmosColor = {1, 0, 0, 0.25f};
    InitializeFeedbacks();
}

void DamageOnTouchCar::InitializeFeedbacks() {
    if (FeedbackPlayer* f = HitDamageableFeedback.get()) f->Initialization(&gameObject());
    if (FeedbackPlayer* f = HitNonDamageableFeedback.get()) f->Initialization(&gameObject());
}

void DamageOnTouchCar::onEnable() { _startTime = static_cast<float>(time().time); }

void DamageOnTouchCar::update() { ComputeVelocity(); }

void DamageOnTouchCar::ComputeVelocity() {
    const float dt = time().deltaTime;
    const Vec3 now = transform().position();
    // A frame of no time measures nothing.
    if (dt > 0) _velocity = (_lastPosition - now) / dt;
    _lastPosition = now;
}

// Duplicates are not looked for, and StopIgnoringObject removes one entry per call: an object
// added twice has to be removed twice.
void DamageOnTouchCar::IgnoreGameObject(GameObject* o) { _ignoredGameObjects.emplace_back(o); }

void DamageOnTouchCar::StopIgnoringObject(GameObject* o) {
    auto it = std::find_if(_ignoredGameObjects.begin(), _ignoredGameObjects.end(),
                           [o](const Ref<GameObject>& r) { return r.get() == o; });
    if (it != _ignoredGameObjects.end()) _ignoredGameObjects.erase(it);
}

void DamageOnTouchCar::ClearIgnoreList() { _ignoredGameObjects.clear(); }

void DamageOnTouchCar::onTriggerEnter(Collider& collider) {
    GameObject* o = &collider.gameObject();
    uderzony = o;
    Colliding(o);
    // Independent of what Colliding decided: an ignored object, or one outside TargetLayerMask,
    // raises the flag too if its layer is an obstacle layer.
    if (ObstacleLayerMask.contains(o->layer())) colidering = 1;
}

void DamageOnTouchCar::onTriggerStay(Collider& collider) { Colliding(&collider.gameObject()); }

void DamageOnTouchCar::onTriggerExit(Collider&) { colidering = 0; }

void DamageOnTouchCar::Colliding(GameObject* o) {
    uderzony = o;
    if (!isActiveAndEnabled() || !o) return;
    for (const Ref<GameObject>& r : _ignoredGameObjects)
        if (r.get() == o) return;
    if (!TargetLayerMask.contains(o->layer())) return;
    _collisionPoint = transform().position();
    // No Health means a non-damageable hit. Health at 0 or below fits neither branch, so a dead
    // object causes no damage, feedback or self damage.
    _colliderHealth = o->getComponent<Health>();
    Health* h = _colliderHealth.get();
    if (!h)
        OnCollideWithNonDamageable();
    else if (h->CurrentHealth > 0)
        OnCollideWithDamageable(h);
}

void DamageOnTouchCar::OnCollideWithDamageable(Health* health) {
    GameObject& other = health->gameObject();
    // Kept in a field because SelfDamage, called at the end, reads the touched car's speed from
    // it.
    _colliderTopDownController = other.getComponent<TopDownController3DCar>();
    _colliderRigidBody = other.getComponent<Rigidbody>();
    TopDownController3DCar* car = _colliderTopDownController.get();
    if (car && DamageCausedKnockbackForce.sqrLength() > 0 && health->CanTakeKnockback()) {
        _knockbackForce.x = DamageCausedKnockbackForce.x;
        _knockbackForce.y = DamageCausedKnockbackForce.y;
        if (DamageCausedKnockbackDirection == KnockbackDirections::BasedOnSpeed)
            _knockbackForce = turnTowards(DamageCausedKnockbackForce, (car->Speed + _velocity).normalized());
        // The taken-direction field picks the owner-based aim, as it always has.
        if (DamagedTakenKnockbackDirection == KnockbackDirections::BasedOnOwnerPosition) {
            // With no Owner set, the zone's object takes the role and keeps it for later hits.
            if (!Owner.get()) Owner = &gameObject();
            const Vec3 away = (other.transform().position() - Owner->transform().position()).normalized();
            _knockbackForce = turnTowards(DamageCausedKnockbackForce, away);
        }
        // Direction and strength are passed apart: the default force (10, 10, 0) aimed along x
        // becomes about (14.1, 0, 0), given as (1, 0, 0) and 14.1.
        if (DamageCausedKnockbackType == KnockbackStyles::AddForce)
            car->Impact(_knockbackForce.normalized(), _knockbackForce.length());
    }
    if (FeedbackPlayer* f = HitDamageableFeedback.get()) f->PlayFeedbacks(transform().position(), 1);
    health->Damage(DamageCaused, &gameObject(), InvincibilityDuration, InvincibilityDuration);
    // The two amounts add up: 5 every time and 10 for a damageable hit cost 15. At a sum of 0
    // SelfDamage is skipped, and with it the push on this car.
    const int self = DamageTakenEveryTime + DamageTakenDamageable;
    if (self > 0) SelfDamage(self);
}

void DamageOnTouchCar::OnCollideWithNonDamageable() {
    const int self = DamageTakenEveryTime + DamageTakenNonDamageable;
    if (self > 0) SelfDamage(self);
    if (FeedbackPlayer* f = HitNonDamageableFeedback.get()) f->PlayFeedbacks(transform().position(), 1);
}

void DamageOnTouchCar::SelfDamage(int damage) {
    if (Health* h = _health.get()) {
        h->Damage(damage, &gameObject(), 0, DamageTakenInvincibilityDuration);
        // The position was stored by Colliding before the hit, so a zone left without health is
        // put back where the contact was handled.
        if (h->CurrentHealth <= 0 && PerfectImpact) transform().setPosition(_collisionPoint);
    }
    if (TopDownController3DCar* own = _topDownController.get()) {
        // After a hit on something that is not a car there is no touched car's speed: the zone's
        // own motion alone aims the push.
        const TopDownController3DCar* touched = _colliderTopDownController.get();
        Vec3 aim = (touched ? touched->Speed : Vec3{}) + _velocity;
        aim.z = 0;
        aim = aim.normalized();
        // The strength is that of the force dealt to others. z is cleared both before and after
        // the turn, so the push has only x and y parts.
        Vec3 push = turnTowards(DamageCausedKnockbackForce, aim);
        push.z = 0;
        if (DamageTakenKnockbackType == KnockbackStyles::AddForce) own->AddForce({push.x, push.y, 0});
    }
}

}  // namespace miasto
