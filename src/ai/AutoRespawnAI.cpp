/*
 * Switches an object off when it is killed and brings it back, in one of two ways chosen by
 * AutoRespawnDuration. With a positive duration, Kill disables the recorded components and starts
 * a timer that update checks, and Revive enables them again. At zero or less, Kill deactivates the
 * whole object and Revive plays the drop feedback instead. The component list is taken in start,
 * or on first need by a call that comes before it.
 */
#include "ai/AutoRespawnAI.h"

#include "platform/framework/FeedbackPlayer.h"
#include "platform/framework/Health.h"
#include "platform/framework/SoundManager.h"
#include "platform/render/components/RenderComponent.h"
#include "platform/scene/Collider.h"
#include "platform/scene/Scene.h"

namespace miasto {

// Rebuilds the list from the components present now, this one included; one added later is not in
// it until the next collect.
void AutoRespawnAI::collect() {
    m_collected = true;
    _otherComponents.clear();
    for (const auto& c : gameObject().components())
        if (!c->destroyed()) _otherComponents.emplace_back(c.get());
    _renderer = getComponent<RenderComponent>();
}

void AutoRespawnAI::start() {
    collect();
    _initialPosition = transform().position();
}

void AutoRespawnAI::OnPlayerRespawn(CheckPoint*, GameObject*) {
    // An object switched off since the scene loaded never started: it is collected now.
    if (!m_collected) {
        collect();
        _initialPosition = transform().position();
    }
    if (RepositionToInitOnPlayerRespawn) transform().setPosition(_initialPosition);
    if (RespawnOnPlayerRespawn) {
        if (Health* h = getComponent<Health>()) h->Revive();
        Revive();
    }
}

void AutoRespawnAI::update() {
    // Killed at 20 s with a duration of 5, the object revives on the first frame whose time is
    // past 25.
    if (_reviving && time().time > _timeOfDeath + AutoRespawnDuration) {
        Revive();
        _reviving = false;
    }
}

void AutoRespawnAI::Kill() {
    if (AutoRespawnDuration <= 0) {
        gameObject().setActive(false);
        return;
    }
    if (!m_collected) collect();
    // This component stays enabled, because its own update has to run out the timer.
    for (const Ref<Component>& r : _otherComponents)
        if (Component* c = r.get(); c && c != this) c->setEnabled(false);
    if (Component* c = _collider2D.get()) c->setEnabled(false);
    if (Component* c = _renderer.get()) c->setEnabled(false);
    _reviving = true;
    _timeOfDeath = static_cast<float>(time().time);
}

void AutoRespawnAI::Revive() {
    if (AutoRespawnDuration <= 0) {
        // Both the feedback player and the drop place must be set, or nothing plays; OnRevive is
        // still called below.
        FeedbackPlayer* f = RespawnDropFeedbacks.get();
        GameObject* place = DropPlace.get();
        if (f && place) f->PlayFeedbacks(place->transform().position(), 1);
    } else {
        if (!m_collected) collect();
        for (const Ref<Component>& r : _otherComponents)
            if (Component* c = r.get()) c->setEnabled(true);
        if (Component* c = _collider2D.get()) c->setEnabled(true);
        if (Component* c = _renderer.get()) c->setEnabled(true);
        InstantiateRespawnEffect();
        PlayRespawnSound();
    }
    if (!OnRevive.empty()) invokeBindings(OnRevive);
}

void AutoRespawnAI::InstantiateRespawnEffect() {
    GameObject* fx = RespawnEffect.get();
    if (!fx) return;
    GameObject* copy = scene().instantiate(*fx, transform().position(), transform().rotation());
    if (copy) copy->transform().setLocalScale(transform().localScale());
}

void AutoRespawnAI::PlayRespawnSound() {
    if (!RespawnSfx.empty()) SoundManager::play(scene(), RespawnSfx, transform().position());
}

}  // namespace miasto
