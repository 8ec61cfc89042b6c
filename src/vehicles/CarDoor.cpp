/*
 * The part of a car door's work that does not depend on the kind of car. An entry goes from the
 * request test through claimAndOpen and announceEntered to takeOver, and claimAndOpen has to come
 * first because it finds the player figure that announceEntered hides. Separately,
 * quietWhileWrecked follows the car's health from frame to frame.
 */
#include "vehicles/CarDoor.h"

#include <climits>

#include "frontend/InteractPrompt.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/framework/Character.h"
#include "platform/framework/Health.h"
#include "platform/framework/InputManager.h"
#include "platform/scene/Scene.h"
#include "vehicles/CarDoorSteps.h"

namespace miasto {

void CarDoor::findInputManager() {
    kamera = scene().findWithTag("UiCamera");
    _inputManager2 = kamera ? kamera->getComponent<InputManager>() : nullptr;
}

bool CarDoor::enterRequested() const { return _inputManager2->InteractRequested(); }

// A missing car, or one without Health, counts as not wrecked; health of exactly 0 is already a
// wreck.
bool CarDoor::carWrecked() const {
    const GameObject* car = auto_.get();
    const Health* health = car ? car->getComponent<Health>() : nullptr;
    return health && health->CurrentHealth <= 0;
}

void CarDoor::quietWhileWrecked(bool driving) {
    if (carWrecked()) {
        // Tested on each wrecked frame, so an engine started again by other code is stopped again.
        if (AudioSource* engine = m_AudioSource.get(); engine && engine->isPlaying()) engine->Stop();
        if (GameObject* effects = Fidback.get(); effects && effects->activeSelf()) effects->setActive(false);
        // Only the first wrecked frame collects prompts, and only those enabled then, so a prompt
        // that was already off stays off after a mend.
        if (!m_silencedWreck) {
            CarDoor* other = otherDoor();
            for (GameObject* door : {&gameObject(), other ? &other->gameObject() : nullptr})
                if (InteractPrompt* prompt = door ? door->getComponent<InteractPrompt>() : nullptr;
                    prompt && prompt->enabled()) {
                    prompt->setEnabled(false);
                    m_promptsOff.emplace_back(prompt);
                }
        }
        m_silencedWreck = true;
        return;
    }
    // A car that was not silenced by this door has nothing to restore.
    if (!m_silencedWreck) return;
    m_silencedWreck = false;
    for (const Ref<InteractPrompt>& prompt : m_promptsOff)
        if (InteractPrompt* p = prompt.get()) p->setEnabled(true);
    m_promptsOff.clear();
    if (!driving) return;
    if (AudioSource* engine = m_AudioSource.get()) engine->Play();
    if (GameObject* effects = Fidback.get()) effects->setActive(true);
}

void CarDoor::claimAndOpen(const Ref<Animator>& door, const char* parameter) {
    cardoors::claimCar(scene(), *auto_, Dron, player, _CharacterMovement);
    door->SetBool(parameter, true);
}

bool CarDoor::firstRequest(int& count) {
    // Read before the count rises: 0 gives true and leaves 1, then 1 gives false and leaves 2,
    // until the count is set back to 0.
    const bool first = count == 0;
    if (count < INT_MAX) ++count;
    return first;
}

void CarDoor::announceEntered() {
    m_AudioSource->PlayOneShot(wsiadanie, 0.7f);
    m_AudioSource->Play();
    Fidback->setActive(true);
    player->setActive(false);
}

void CarDoor::takeOver() {
    auto_->setLayer(10);
    _Character->CharacterType = CharacterTypes::Player;
    Autodziala = 1;
    // If both doors read 2 after an exit, entering here leaves 1 on this door and 0 on the other.
    if (CarDoor* other = otherDoor()) other->Autodziala = 0;
}

}  // namespace miasto
