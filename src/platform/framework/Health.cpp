/*
 * Runs the life of anything with hit points. A hit enters through Damage, which lowers the health,
 * tells the listeners, starts the flicker and invincibility timers as coroutines, and goes on to
 * Kill when nothing is left. Kill informs the character's abilities and the listeners before it
 * deactivates or destroys the object; Revive restores health, mover, model and condition. Run
 * counters let an outdated timer notice that a later hit has replaced it.
 */
#include "platform/framework/Health.h"

#include <algorithm>

#include "platform/framework/Character.h"
#include "platform/framework/CharacterAbility.h"
#include "platform/framework/FeedbackPlayer.h"
#include "platform/framework/InputManager.h"
#include "platform/physics/CharacterController.h"
#include "platform/scene/ReflectionImpl.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Seq.h"
#include "platform/store/ProfileKeys.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/HealthBar.h"

namespace miasto {

void Health::reflect(Reflector<Health>& r) {
    r.field(FIELD(CurrentHealth))
        .field(FIELD(InitialHealth))
        .field(FIELD(MaximumHealth))
        .field(FIELD(Invulnerable))
        .field(FIELD(ImmuneToKnockback))
        .field(FIELD(DestroyOnDeath))
        .field(FIELD(DelayBeforeDestruction))
        .field(FIELD(Model))
        .field(FIELD(FlickerStep))
        .field(FIELD(DamageFeedbacks))
        .field(FIELD(DeathFeedbacks))
        .field(FIELD(Bar))
        .field(FIELD(Player))
        .field(FIELD(InitialInitialHealth))
        .field(FIELD(dym))
        .field(FIELD(DymHealth))
        .field(FIELD(JednoZycie))
        .field(FIELD(Zmarl))
        .field(FIELD(_characterController))
        .op(OP(Kill))
        .op(OP(Revive))
        .op(OP(ResetHealthToMaxHealth))
        .op(OP(OdswiezPasek))
        .op(OP(GetMaxHealth));
}

// Ids count up from 1 and are not reused after a removal, so an old id cannot remove a newer
// listener.
int HealthNotice::add(Handle owner, std::function<void()> fn) {
    const int id = m_next++;
    m_listeners.push_back({id, owner, std::move(fn)});
    return id;
}

void HealthNotice::remove(int id) {
    std::erase_if(m_listeners, [id](const Listener& l) { return l.id == id; });
}

void HealthNotice::removeOwner(Handle owner) {
    std::erase_if(m_listeners, [owner](const Listener& l) { return l.owner == owner; });
}

// Listeners whose owner has gone are dropped first; one added without an owner stays until removed
// by id. The owner is looked up again before each call, because an earlier listener in the same
// round may have destroyed it.
void HealthNotice::raise() {
    std::erase_if(m_listeners, [](const Listener& l) { return l.owner && !HandleTable::instance().get(l.owner); });
    // A copy: a listener may subscribe or unsubscribe while it is told.
    const std::vector<Listener> copy = m_listeners;
    for (const Listener& l : copy)
        if (!l.owner || HandleTable::instance().get(l.owner)) l.fn();
}

void Health::Initialization() {
    m_initialized = true;
    if (!_characterController) _characterController = getComponent<CharacterController>();
    if (!Bar) Bar = getComponent<HealthBar>();
    UpdateHealthBar(false);
    // Whole-number division rounds down: a maximum of 10 gives a threshold of 2.
    DymHealth = MaximumHealth / 4;
    if (GameObject* smoke = dym.get()) smoke->setActive(false);
}

int Health::upgradedMaximum() const {
    SettingsStore* store = services().store;
    // Added in 64 bits and then clamped, so a sum beyond the int range stops at its limit instead
    // of wrapping. A base of 10 with an upgrade of 5 gives 15; with no store the base stands
    // alone.
    const int64_t sum = int64_t(InitialInitialHealth) + (store ? store->getInt(ProfileKeys::PlayerHealth) : 0);
    return int(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

void Health::start() {
    Initialization();
    if (Player) {
        InitialHealth = MaximumHealth = upgradedMaximum();
        // An upgraded player starts full, not at the scene's smaller starting health.
        CurrentHealth = InitialHealth;
        UpdateHealthBar(false);
    }
}

void Health::GetMaxHealth() {
    MaximumHealth = upgradedMaximum();
    InitialHealth = MaximumHealth;
    UpdateHealthBar(false);
}

void Health::onEnable() {
    // Kill may have left the mover off, and a flicker the model hidden; both are put right here.
    if (CharacterController* cc = _characterController.get()) cc->setEnabled(true);
    CurrentHealth = InitialHealth;
    if (GameObject* model = Model.get()) model->setActive(true);
    UpdateHealthBar(false);
}

void Health::UpdateHealthBar(bool show) {
    if (HealthBar* bar = Bar.get()) bar->UpdateBar(float(CurrentHealth), 0.0f, float(MaximumHealth), show);
}

void Health::Damage(int damage, GameObject* instigator, float flickerDuration, float invincibilityDuration) {
    if (Invulnerable || CurrentHealth <= 0) return;
    m_lastInstigator = instigator;
    CurrentHealth = int(std::max<int64_t>(int64_t(CurrentHealth) - damage, INT32_MIN));
    // Listeners hear of the hit before the floor at zero is applied: with 3 health and 5 damage
    // they see -2, and the last step sets 0 ahead of Kill.
    OnHit.raise();
    if (FeedbackPlayer* f = DamageFeedbacks.get()) f->PlayFeedbacks(transform().position(), 1);
    if (flickerDuration > 0 && Model) startCoroutine(Flicker(flickerDuration));
    if (invincibilityDuration > 0) {
        Invulnerable = true;
        startCoroutine(DamageDisabled(invincibilityDuration));
    }
    UpdateHealthBar(true);
    if (CurrentHealth <= DymHealth)
        if (GameObject* smoke = dym.get()) smoke->setActive(true);
    if (CurrentHealth <= 0) {
        CurrentHealth = 0;
        Kill();
    }
}

Seq Health::DamageDisabled(float seconds) {
    // The number is taken before the wait. If Revive clears the invincibility and a new hit sets
    // it again, the earlier timer wakes with an old number and leaves the newer period alone.
    const uint32_t run = ++m_invincibilityRun;
    co_await WaitSeconds{seconds};
    if (run == m_invincibilityRun) Invulnerable = false;
}

Seq Health::Flicker(float seconds) {
    const uint32_t run = ++m_flickerRun;
    m_flickering = true;
    const double end = time().time + seconds;
    bool hidden = false;
    while (time().time < end && run == m_flickerRun) {
        hidden = !hidden;
        if (GameObject* model = Model.get()) model->setActive(!hidden);
        // The least step of 0.01 seconds keeps a zero or negative FlickerStep from making a wait
        // of no length.
        co_await WaitSeconds{std::max(FlickerStep, 0.01f)};
    }
    if (run != m_flickerRun) co_return;  // a later hit flickers on
    m_flickering = false;
    // Ends on a visible model, except for a dead object with DestroyOnDeath set, which stays
    // hidden until it is destroyed.
    if (GameObject* model = Model.get()) model->setActive(CurrentHealth > 0 || !DestroyOnDeath);
}

void Health::Kill() {
    if (CharacterController* cc = _characterController.get()) cc->setEnabled(false);
    if (JednoZycie) Zmarl = true;
    CurrentHealth = 0;
    UpdateHealthBar(false);
    if (FeedbackPlayer* f = DeathFeedbacks.get()) f->PlayFeedbacks(transform().position(), 1);
    Character* character = getComponent<Character>();
    if (character) {
        character->ConditionState = CharacterStates::Dead;
        for (CharacterAbility* a : character->abilities()) a->OnDeath();
    }
    OnDeath.raise();
    if (!DestroyOnDeath) return;
    // The player returns before the destroy branch, so the object lives on for Revive.
    if (character && character->CharacterType == CharacterTypes::Player) {
        gameObject().setActive(false);
        return;
    }
    if (DelayBeforeDestruction > 0)
        startCoroutine(DestroyAfter(DelayBeforeDestruction));
    else
        scene().destroy(&gameObject());
}

Seq Health::DestroyAfter(float seconds) {
    co_await WaitSeconds{seconds};
    scene().destroy(&gameObject());
}

void Health::Revive() {
    // Revive may come before start has run, and then the mover and bar must be looked up first.
    if (!m_initialized) Initialization();
    if (CharacterController* cc = _characterController.get()) cc->setEnabled(true);
    CurrentHealth = InitialHealth;
    Invulnerable = false;
    if (GameObject* model = Model.get()) model->setActive(true);
    if (Character* character = getComponent<Character>()) {
        character->ConditionState = CharacterStates::Normal;
        for (CharacterAbility* a : character->abilities()) a->OnRespawn();
    }
    UpdateHealthBar(false);
    OnRevive.raise();
}

void Health::GetHealth(int amount, GameObject* instigator) {
    m_lastInstigator = instigator;
    // Added in 64 bits so a large amount cannot overflow, then capped: 8 plus 5 with a maximum of
    // 10 gives 10.
    CurrentHealth = int(std::min<int64_t>(int64_t(CurrentHealth) + amount, MaximumHealth));
    UpdateHealthBar(true);
}

}  // namespace miasto
