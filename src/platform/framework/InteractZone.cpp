/*
 * Tracks the player character inside a trigger and runs the zone's activation on request. Entering
 * records the character and makes this zone the current one of its interact ability. Interact goes
 * ahead only while that record stands, and leaving clears it.
 */
#include "platform/framework/InteractZone.h"

#include "platform/framework/Character.h"
#include "platform/framework/CharacterInteract.h"
#include "platform/framework/FeedbackPlayer.h"
#include "platform/scene/Collider.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Seq.h"

namespace miasto {

void InteractZone::start() {
    NumberOfActivationsLeft = MaxNumberOfActivations;
    if (FeedbackPlayer* f = ActivationFeedback.get(); f && !f->Initialized()) f->Initialization(&gameObject());
}

Character* InteractZone::playerCharacterOf(Collider& other) {
    Character* c = other.gameObject().getComponentInParent<Character>();
    // The search goes up through the parents, since the collider may sit on a child of the
    // character; a character that is not the player gives null.
    return c && c->CharacterType == CharacterTypes::Player ? c : nullptr;
}

void InteractZone::onTriggerEnter(Collider& other) {
    Character* c = playerCharacterOf(other);
    if (!c) return;
    CharacterInZone = &c->gameObject();
    if (GameObject* p = Prompt.get()) p->setActive(true);
    if (CharacterInteract* a = c->FindAbility<CharacterInteract>()) a->CurrentZone = this;
}

void InteractZone::onTriggerExit(Collider& other) {
    Character* c = playerCharacterOf(other);
    if (!c || CharacterInZone.get() != &c->gameObject()) return;
    CharacterInZone = nullptr;
    if (GameObject* p = Prompt.get()) p->setActive(false);
    // With overlapping zones the player may already have entered another one, which must stay the
    // current zone.
    if (CharacterInteract* a = c->FindAbility<CharacterInteract>(); a && a->CurrentZone.get() == this)
        a->CurrentZone = nullptr;
}

void InteractZone::Interact() {
    if (!CheckNumberOfUses() || !CharacterInZone) return;
    ActivateBase();
    ActivateZone();
}

void InteractZone::ActivateBase() {
    ++TimesActivated;
    // The count stops at 0 and is left untouched when activations are unlimited.
    if (!UnlimitedActivations && NumberOfActivationsLeft > 0) --NumberOfActivationsLeft;
    if (FeedbackPlayer* f = ActivationFeedback.get()) f->PlayFeedbacks(transform().position(), 1);
}

void InteractZone::ActivateZone() { invokeBindings(OnActivation); }

void InteractZone::PromptRefusal() {
    GameObject* p = RefusalPrompt.get();
    if (!p) return;
    p->setActive(true);
    // The number goes up with every refusal, so after two refusals the first timer wakes with 1,
    // finds 2 and does nothing.
    startCoroutine(HideRefusal(++m_refusalRun));
}

Seq InteractZone::HideRefusal(uint32_t run) {
    co_await WaitSeconds{RefusalPromptDuration};
    // A later refusal keeps the prompt up for its own full time.
    if (run == m_refusalRun)
        if (GameObject* p = RefusalPrompt.get()) p->setActive(false);
}

}  // namespace miasto
