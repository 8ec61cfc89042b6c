// Hurts what enters its trigger volume: damage with invincibility on the victim's health, a
// knock-back through the victim's controller, hit feedbacks, and damage to itself if asked. A
// disabled component still hears its volume but deals nothing.
//
// The game adds an obstacle-contact flag for car bodies: colidering is 1 from the moment an
// object on an obstacle layer enters the volume until anything leaves it, or the touched object
// goes away, or the last health hit reaches exactly zero. The car controller reads it.
#pragma once

#include <array>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Collider.h"
#include "platform/scene/Component.h"
#include "platform/scene/LayerMask.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class CharacterAbility;
class FeedbackPlayer;
class Health;

enum class KnockbackStyles { NoKnockback, AddForce };
inline auto enumNames(KnockbackStyles) { return std::array{"NoKnockback", "AddForce"}; }
enum class KnockbackDirections { BasedOnOwnerPosition, BasedOnSpeed };
inline auto enumNames(KnockbackDirections) { return std::array{"BasedOnOwnerPosition", "BasedOnSpeed"}; }

class DamageOnTouch : public Component {
public:
    LayerMask TargetLayerMask;                        // layers that get hurt
    LayerMask ObstacleLayerMask = LayerMask::none();  // layers that count as obstacles
    int DamageCaused = 10;
    KnockbackStyles DamageCausedKnockbackType = KnockbackStyles::AddForce;
    KnockbackDirections DamageCausedKnockbackDirection = KnockbackDirections::BasedOnOwnerPosition;
    Vec3 DamageCausedKnockbackForce{10, 2, 0};  // x along the ground, y upwards
    float InvincibilityDuration = 0.5f;         // seconds the victim is spared after a hit
    int DamageTakenEveryTime = 0;               // to own health, per hit
    int DamageTakenDamageable = 0;
    int DamageTakenNonDamageable = 0;
    float DamageTakenInvincibilityDuration = 0.5f;
    Ref<GameObject> Owner;  // never hurt; the own object when left empty
    std::vector<Ref<GameObject>> IgnoredGameObjects;
    Ref<FeedbackPlayer> HitDamageableFeedback;
    Ref<FeedbackPlayer> HitNonDamageableFeedback;

    float colidering = 0;      // 1 while taken to touch an obstacle
    Ref<GameObject> uderzony;  // the object touched last

    void awake() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void IgnoreGameObject(GameObject* o);
    void StopIgnoringObject(GameObject* o);
    void ClearIgnoreList() { IgnoredGameObjects.clear(); }
    Vec3 MeasuredVelocity() const { return _velocity; }
    // The obstacle collider whose entry raised colidering last, or none.
    Collider* touchedObstacle() const { return _obstacle.get(); }

    static void reflect(Reflector<DamageOnTouch>& r) {
        r.field(FIELD(TargetLayerMask))
            .field(FIELD(ObstacleLayerMask))
            .field(FIELD(DamageCaused))
            .field(FIELD(DamageCausedKnockbackType))
            .field(FIELD(DamageCausedKnockbackDirection))
            .field(FIELD(DamageCausedKnockbackForce))
            .field(FIELD(InvincibilityDuration))
            .field(FIELD(DamageTakenEveryTime))
            .field(FIELD(DamageTakenDamageable))
            .field(FIELD(DamageTakenNonDamageable))
            .field(FIELD(DamageTakenInvincibilityDuration))
            .field(FIELD(Owner))
            .field(FIELD(IgnoredGameObjects))
            .field(FIELD(HitDamageableFeedback))
            .field(FIELD(HitNonDamageableFeedback))
            .field(FIELD(colidering))
            .field(FIELD(uderzony));
    }

    Ref<Health> _colliderHealth;                  // health of the object hit last, or none
    Ref<CharacterAbility> _CharacterCarMovement;  // the car movement on this object; nothing reads it

protected:
    // The framework's collision step with the touching object.
    virtual void Colliding(GameObject& other);
    virtual void OnCollideWithDamageable(Health& health);
    virtual void OnCollideWithNonDamageable();
    void SelfDamage(int damage);

    Vec3 _velocity;
    Vec3 _positionLastFrame;
    Ref<Health> _health;  // own health, when the owner has one
    Ref<Collider> _obstacle;
};

}  // namespace miasto
