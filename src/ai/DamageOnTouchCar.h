// A car's contact-damage zone: a trigger volume on the car (or any object of it, named by `auto`)
// that hurts whatever living thing touches it, knocks touched cars away, may hurt the car itself
// and plays a feedback per hit. It also keeps the obstacle-contact flag `colidering`.
#pragma once

#include <array>
#include <vector>

#include "platform/core/Math.h"
#include "platform/framework/DamageOnTouch.h"  // KnockbackStyles, KnockbackDirections
#include "platform/scene/Component.h"
#include "platform/scene/LayerMask.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class BoxCollider;
class CharacterCarMovement;
class FeedbackPlayer;
class Health;
class Rigidbody;
class SphereCollider;
class TopDownController3DCar;

class DamageOnTouchCar : public Component {
public:
    // With the default of none, Colliding turns every object away until layers are set.
    LayerMask TargetLayerMask = LayerMask::none();    // layers that can be hit at all
    LayerMask ObstacleLayerMask = LayerMask::none();  // layers that raise colidering
    // When set, a hit that leaves the zone's own Health at 0 or below moves its object to
    // _collisionPoint.
    bool PerfectImpact = false;
    int DamageCaused = 10;
    // Only AddForce pushes the touched car; with another style the force is worked out but not
    // applied.
    KnockbackStyles DamageCausedKnockbackType = KnockbackStyles::AddForce;
    // BasedOnSpeed aims by the touched car's speed plus _velocity. It shows only while
    // DamagedTakenKnockbackDirection is not BasedOnOwnerPosition, because that case is tested
    // afterwards and overwrites the result.
    KnockbackDirections DamageCausedKnockbackDirection = KnockbackDirections::BasedOnOwnerPosition;
    // Its length is the strength, about 14.1 by default, while the aim replaces its direction. A
    // zero vector turns knockback of touched cars off.
    Vec3 DamageCausedKnockbackForce{10, 10, 0};
    float InvincibilityDuration = 0.5f;  // seconds
    // Added to one of the two amounts below on each hit, depending on whether the touched object
    // has Health.
    int DamageTakenEveryTime = 0;
    int DamageTakenDamageable = 0;
    int DamageTakenNonDamageable = 0;
    // Only AddForce pushes this car, and only on a hit that also costs it damage; the default
    // leaves it unpushed.
    KnockbackStyles DamageTakenKnockbackType = KnockbackStyles::NoKnockback;
    KnockbackDirections DamagedTakenKnockbackDirection = KnockbackDirections::BasedOnOwnerPosition;
    Vec3 DamageTakenKnockbackForce;                 // not read
    float DamageTakenInvincibilityDuration = 0.5f;  // seconds
    Ref<FeedbackPlayer> HitDamageableFeedback;
    Ref<FeedbackPlayer> HitNonDamageableFeedback;
    // The point that owner-based knockback pushes away from.
    Ref<GameObject> Owner;
    Vec3 _lastPosition;
    // Units per second, pointing against the zone's motion; a frame of no time keeps the last
    // value.
    Vec3 _velocity;
    Vec3 _knockbackForce;
    float _startTime = 0;
    // Health of the last object that passed the ignore list and layer filter, empty if it had
    // none.
    Ref<Health> _colliderHealth;
    Ref<TopDownController3DCar> _topDownController;
    Ref<TopDownController3DCar> _topDownController3D;
    Ref<CharacterCarMovement> _CharacterCarMovement;
    Ref<TopDownController3DCar> _colliderTopDownController;
    Ref<Rigidbody> _colliderRigidBody;
    Ref<Health> _health;
    // Checked on each contact. awake empties it, so objects have to be added after that.
    std::vector<Ref<GameObject>> _ignoredGameObjects;
    // Where the zone's object stood when the contact was handled, not the point where the surfaces
    // met.
    Vec3 _collisionPoint;
    Vec3 _knockbackForceApplied;
    Ref<SphereCollider> _sphereCollider;
    Ref<BoxCollider> _boxCollider;
    Color _gizmosColor{1, 0, 0, 0.25f};
    // Set to 1 when an object on an obstacle layer enters and to 0 on a trigger exit.
    float colidering = 0;
    // The trailing underscore is needed because auto is a C++ keyword; reflect therefore spells
    // out the scene name instead of using FIELD.
    Ref<GameObject> auto_;  // "auto" in scenes
    // The last object touched, stored before the filters, so it can be one that was ignored.
    Ref<GameObject> uderzony;

    void awake() override;
    virtual void InitializeFeedbacks();
    virtual void SetGizmoSize(Vec3) {}
    virtual void SetGizmoOffset(Vec3) {}
    void onEnable() override;
    void update() override;
    virtual void IgnoreGameObject(GameObject* newIgnoredGameObject);
    virtual void StopIgnoringObject(GameObject* ignoredGameObject);
    virtual void ClearIgnoreList();
    virtual void ComputeVelocity();
    void onTriggerStay(Collider& collider) override;
    void onTriggerExit(Collider& collider) override;
    void onTriggerEnter(Collider& collider) override;
    virtual void Colliding(GameObject* collider);
    virtual void OnCollideWithDamageable(Health* health);
    virtual void OnCollideWithNonDamageable();
    virtual void SelfDamage(int damage);

    // References such as _health and _topDownController are left out: awake or the hit itself
    // looks them up again at run time.
    static void reflect(Reflector<DamageOnTouchCar>& r) {
        r.field(FIELD(TargetLayerMask))
            .field(FIELD(ObstacleLayerMask))
            .field(FIELD(PerfectImpact))
            .field(FIELD(DamageCaused))
            .field(FIELD(DamageCausedKnockbackType))
            .field(FIELD(DamageCausedKnockbackDirection))
            .field(FIELD(DamageCausedKnockbackForce))
            .field(FIELD(InvincibilityDuration))
            .field(FIELD(DamageTakenEveryTime))
            .field(FIELD(DamageTakenDamageable))
            .field(FIELD(DamageTakenNonDamageable))
            .field(FIELD(DamageTakenKnockbackType))
            .field(FIELD(DamagedTakenKnockbackDirection))
            .field(FIELD(DamageTakenKnockbackForce))
            .field(FIELD(DamageTakenInvincibilityDuration))
            .field(FIELD(HitDamageableFeedback))
            .field(FIELD(HitNonDamageableFeedback))
            .field(FIELD(Owner))
            .field(FIELD(_velocity))
            .field(FIELD(_knockbackForce))
            .field(FIELD(_collisionPoint))
            .field(FIELD(colidering))
            .field("auto", &DamageOnTouchCar::auto_)
            .field(FIELD(uderzony));
    }
};

}  // namespace miasto
