// Hit points of a character or a breakable thing: damage with a short invincibility after each
// hit, death at zero, revival.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class FeedbackPlayer;
class Seq;

class Health : public Component {
public:
    int CurrentHealth = 10;
    int InitialHealth = 10;         // CurrentHealth at wake-up and on revival
    int MaximumHealth = 10;
    bool Invulnerable = false;      // damage is ignored while set
    bool ImmuneToKnockback = false;
    bool DestroyOnDeath = true;     // a player character is deactivated instead, so it can respawn
    float DelayBeforeDestruction = 0;  // seconds
    Ref<FeedbackPlayer> DamageFeedbacks;
    Ref<FeedbackPlayer> DeathFeedbacks;

    void awake() override;

    // Removes damage hit points unless invulnerable or already dead; invincibilityDuration keeps
    // further hits away for that many seconds.
    void Damage(int damage, GameObject* instigator, float flickerDuration, float invincibilityDuration);
    void Kill();
    void Revive();
    void ResetHealthToMaxHealth() { CurrentHealth = MaximumHealth; }
    GameObject* LastInstigator() const { return m_lastInstigator.get(); }

    static void reflect(Reflector<Health>& r) {
        r.field(FIELD(CurrentHealth)).field(FIELD(InitialHealth)).field(FIELD(MaximumHealth)).field(FIELD(Invulnerable))
         .field(FIELD(ImmuneToKnockback)).field(FIELD(DestroyOnDeath)).field(FIELD(DelayBeforeDestruction))
         .field(FIELD(DamageFeedbacks)).field(FIELD(DeathFeedbacks)).op(OP(Kill)).op(OP(Revive));
    }

private:
    Seq DamageDisabled(float seconds);
    Seq DestroyAfter(float seconds);
    Ref<GameObject> m_lastInstigator;
    uint32_t m_invincibilityRun = 0;  // only the latest hit's timer lifts the invincibility
};

}  // namespace miasto
