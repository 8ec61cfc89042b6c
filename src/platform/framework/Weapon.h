// A weapon a character holds. A melee weapon opens a damage area in front of its owner for a
// short time; a projectile weapon fires copies of a projectile object taken from its own pool.
// A use starts on the trigger (WeaponInputStart), waits DelayBeforeUse, fires, and the next use
// comes TimeBetweenUses later: once per press for a semi-automatic weapon, while held for an
// automatic one.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/LayerMask.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class Character;
class FeedbackPlayer;
class Health;
class WeaponAim;

enum class WeaponKinds { Melee, Projectile };
inline auto enumNames(WeaponKinds) { return std::array{"Melee", "Projectile"}; }
enum class TriggerModes { SemiAuto, Auto };
inline auto enumNames(TriggerModes) { return std::array{"SemiAuto", "Auto"}; }
enum class WeaponStates { WeaponIdle, WeaponDelayBeforeUse, WeaponUse, WeaponDelayBetweenUses };
inline auto enumNames(WeaponStates) {
    return std::array{"WeaponIdle", "WeaponDelayBeforeUse", "WeaponUse", "WeaponDelayBetweenUses"};
}

class Weapon : public Component {
public:
    std::string WeaponName;
    WeaponKinds Kind = WeaponKinds::Melee;
    TriggerModes TriggerMode = TriggerModes::SemiAuto;
    float DelayBeforeUse = 0;      // seconds from the trigger to the use
    float TimeBetweenUses = 0.4f;  // seconds
    int DamageCaused = 10;
    float InvincibilityDuration = 0.3f;  // given to a victim per hit
    float FlickerDuration = 0.2f;
    LayerMask TargetLayerMask;  // what the weapon hurts
    Ref<FeedbackPlayer> WeaponUsedFeedback;
    std::string WeaponUsedSfx;

    // Melee: a sphere of AreaRadius at AreaOffset in the owner's frame, open for ActiveDuration
    // after AreaDelay; each victim is hurt once per use.
    Vec3 AreaOffset{0, 1, 1};
    float AreaRadius = 0.8f;
    float AreaDelay = 0;
    float ActiveDuration = 0.2f;

    // Projectile: copies of ProjectileTemplate, PoolSize of them made as needed and reused once
    // they switch themselves off.
    Ref<GameObject> ProjectileTemplate;
    int PoolSize = 8;
    Vec3 ProjectileSpawnOffset{0, 1, 0.8f};  // owner's frame
    int ProjectilesPerShot = 1;
    float Spread = 0;  // degrees between the shots of one use

    // State.
    WeaponStates WeaponState = WeaponStates::WeaponIdle;
    Ref<GameObject> Owner;  // the character holding it
    int UseCount = 0;       // uses so far
    bool AreaOpen = false;

    void start() override;
    void update() override;
    void onDisable() override;

    void SetOwner(GameObject* owner) { Owner = owner; }
    void WeaponInputStart();
    void WeaponInputStop();
    void TurnWeaponOff();
    // The direction a use goes: the aim when it has one, else the owner's facing.
    Vec3 AimDirection() const;
    WeaponAim* Aim() const;
    const std::vector<Ref<GameObject>>& Pool() const { return m_pool; }

    static void reflect(Reflector<Weapon>& r);

private:
    void Use();
    void UseMelee();
    void UseProjectile();
    void HurtInArea();
    GameObject* NextPooled();
    GameObject& OwnerObject() const;
    bool m_triggerHeld = false;
    float m_stateTime = 0;  // seconds left in a timed state
    float m_areaDelayLeft = 0;
    float m_areaLeft = 0;
    std::vector<Ref<GameObject>> m_pool;
    std::vector<Ref<Health>> m_hurtThisUse;
};

}  // namespace miasto
