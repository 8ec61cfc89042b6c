/*
 * Heals the player once on contact and then retires. A trigger contact tagged "Player" plays the
 * feedbacks, looks up the figure by name, raises its health and redraws its bar. With health 95, a
 * starting value of 100 and a bonus of 20 the result is 115.
 */
#include "profile/AutoHealthPicker.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/framework/FeedbackPlayer.h"
#include "platform/framework/Health.h"
#include "platform/scene/Collider.h"
#include "platform/scene/Scene.h"

namespace miasto {

void AutoHealthPicker::start() {
    if (FeedbackPlayer* f = PickedFeedbacks.get()) f->Initialization(&gameObject());
}

void AutoHealthPicker::Effects() {
    if (FeedbackPlayer* f = PickedFeedbacks.get()) f->PlayFeedbacks(transform().position(), 1);
}

void AutoHealthPicker::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    Effects();
    // The car the player drives is tagged "Player" too; the figure may then be out of the scene.
    player = scene().find("PlayerA");
    if (GameObject* p = player.get()) {
        _Health = p->getComponent<Health>();
        if (_Health->CurrentHealth < _Health->InitialHealth) _Health->CurrentHealth += HealthBonus;
        _Health->OdswiezPasek();
    }
    logging::info("increase character's health by " + std::to_string(HealthBonus));
    // Deactivated even when no figure was found or nothing was gained.
    gameObject().setActive(false);
}

}  // namespace miasto
