// Hit points of a character or a breakable thing: damage with a flicker and a short invincibility
// after each hit, death at zero, revival, and listeners told of hits, deaths and revivals.
//
// The game's additions: the player's maximum grows with the health upgrade from the profile, a
// smoke object shows once a hit leaves a quarter of the maximum or less, a one-life character
// remembers that it died, and the capsule mover on the same object is switched off on death.
#pragma once

#include <functional>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class CharacterController;
class FeedbackPlayer;
class HealthBar;
class Seq;

// Listeners of one kind of health news. Each is tied to a component handle and is dropped once
// that component is gone; remove() takes the id add() gave.
class HealthNotice {
public:
    int add(Handle owner, std::function<void()> fn);
    void remove(int id);
    void removeOwner(Handle owner);
    void raise();
    size_t size() const { return m_listeners.size(); }

private:
    struct Listener {
        int id;
        Handle owner;
        std::function<void()> fn;
    };
    std::vector<Listener> m_listeners;
    int m_next = 1;
};

class Health : public Component {
public:
    int CurrentHealth = 10;
    int InitialHealth = 10;  // CurrentHealth when enabled and on revival
    int MaximumHealth = 10;
    bool Invulnerable = false;  // damage is ignored while set
    bool ImmuneToKnockback = false;
    bool DestroyOnDeath = true;        // a player character is deactivated instead, so it can respawn
    float DelayBeforeDestruction = 0;  // seconds
    Ref<GameObject> Model;             // the figure that flickers when hit; shown again when enabled
    float FlickerStep = 0.05f;         // seconds between the flicker's hide and show
    Ref<FeedbackPlayer> DamageFeedbacks;
    Ref<FeedbackPlayer> DeathFeedbacks;
    Ref<HealthBar> Bar;  // the bar over the character; found on the object when empty

    // The game's.
    bool Player = false;            // the player's health: the upgrade applies
    int InitialInitialHealth = 10;  // the maximum before the upgrade
    Ref<GameObject> dym;            // smoke shown while badly hurt
    int DymHealth = 0;              // smoke threshold: a quarter of the maximum
    bool JednoZycie = false;        // one life: once killed, dead for good
    bool Zmarl = false;             // died with JednoZycie
    Ref<CharacterController> _characterController;

    HealthNotice OnHit, OnDeath, OnRevive;

    void start() override;
    void onEnable() override;

    // The framework's set-up: the capsule mover, the bar, the smoke threshold.
    void Initialization();
    // Removes damage hit points unless invulnerable or already dead. The model flickers for
    // flickerDuration seconds; invincibilityDuration keeps further hits away for that long.
    void Damage(int damage, GameObject* instigator, float flickerDuration, float invincibilityDuration);
    void Kill();
    void Revive();
    void ResetHealthToMaxHealth() { CurrentHealth = MaximumHealth; }
    // Heals by amount, never above the maximum.
    void GetHealth(int amount, GameObject* instigator);
    void UpdateHealthBar(bool show);
    void OdswiezPasek() { UpdateHealthBar(true); }
    // The player's maximum and initial health from the upgrade; current health is left alone.
    void GetMaxHealth();
    bool CanTakeKnockback() const { return !ImmuneToKnockback && !Invulnerable; }
    GameObject* LastInstigator() const { return m_lastInstigator.get(); }
    bool Flickering() const { return m_flickering; }

    static void reflect(Reflector<Health>& r);

private:
    int upgradedMaximum() const;
    Seq DamageDisabled(float seconds);
    Seq Flicker(float seconds);
    Seq DestroyAfter(float seconds);
    Ref<GameObject> m_lastInstigator;
    uint32_t m_invincibilityRun = 0;  // only the latest hit's timer lifts the invincibility
    uint32_t m_flickerRun = 0;
    bool m_flickering = false;
    bool m_initialized = false;
};

}  // namespace miasto
