#include "platform/framework/Health.h"

#include "platform/framework/Character.h"
#include "platform/framework/CharacterAbility.h"
#include "platform/framework/FeedbackPlayer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Seq.h"

namespace miasto {

void Health::awake() { CurrentHealth = InitialHealth; }

void Health::Damage(int damage, GameObject* instigator, float /*flickerDuration*/, float invincibilityDuration) {
    if (Invulnerable || CurrentHealth <= 0) return;
    m_lastInstigator = instigator;
    CurrentHealth -= damage;
    if (CurrentHealth < 0) CurrentHealth = 0;
    if (FeedbackPlayer* f = DamageFeedbacks.get()) f->PlayFeedbacks(transform().position(), 1);
    if (invincibilityDuration > 0) {
        Invulnerable = true;
        startCoroutine(DamageDisabled(invincibilityDuration));
    }
    if (CurrentHealth == 0) Kill();
}

Seq Health::DamageDisabled(float seconds) {
    const uint32_t run = ++m_invincibilityRun;
    co_await WaitSeconds{seconds};
    if (run == m_invincibilityRun) Invulnerable = false;
}

void Health::Kill() {
    CurrentHealth = 0;
    if (FeedbackPlayer* f = DeathFeedbacks.get()) f->PlayFeedbacks(transform().position(), 1);
    Character* character = getComponent<Character>();
    if (character) {
        character->ConditionState = CharacterStates::Dead;
        for (CharacterAbility* a : character->abilities()) a->OnDeath();
    }
    if (!DestroyOnDeath) return;
    if (character && character->CharacterType == CharacterTypes::Player) {
        gameObject().setActive(false);
        return;
    }
    if (DelayBeforeDestruction > 0) startCoroutine(DestroyAfter(DelayBeforeDestruction));
    else scene().destroy(&gameObject());
}

Seq Health::DestroyAfter(float seconds) {
    co_await WaitSeconds{seconds};
    scene().destroy(&gameObject());
}

void Health::Revive() {
    CurrentHealth = InitialHealth;
    Invulnerable = false;
    if (Character* character = getComponent<Character>()) {
        character->ConditionState = CharacterStates::Normal;
        for (CharacterAbility* a : character->abilities()) a->OnRespawn();
    }
}

}  // namespace miasto
