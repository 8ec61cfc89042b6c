/*
 * Tracks whether the named object is in the volume and offers or withdraws this prompt at the
 * PromptLabel accordingly. The inside flag limits this to one offer per stay.
 */
#include "frontend/InteractPrompt.h"

#include "frontend/PromptLabel.h"
#include "platform/input/Input.h"
#include "platform/scene/Collider.h"
#include "platform/scene/Scene.h"

namespace miasto {

std::string InteractPrompt::promptText() const {
    const Input* in = services().input;
    // Without an input service the button's own name stands in for the glyph, so the defaults give
    // "Auto: interact".
    return (in ? in->glyph(button) : button) + ": " + action;
}

void InteractPrompt::onTriggerEnter(Collider& other) { onTriggerStay(other); }

void InteractPrompt::onTriggerStay(Collider& other) {
    // Volumes report to disabled components too; a disabled prompt stays quiet.
    if (inside || !isActiveAndEnabled() || other.gameObject().name() != who) return;
    inside = true;
    offer();
}

void InteractPrompt::onTriggerExit(Collider& other) {
    if (other.gameObject().name() != who) return;
    inside = false;
    withdraw();
}

// Clearing inside lets a prompt enabled again with the player still in the volume offer itself at
// the next stay call.
void InteractPrompt::onDisable() {
    inside = false;
    withdraw();
}

void InteractPrompt::offer() {
    if (GameObject* o = scene().find("PromptLabel"))
        if (auto* label = o->getComponent<PromptLabel>()) label->offer(this);
}

void InteractPrompt::withdraw() {
    if (GameObject* o = scene().find("PromptLabel"))
        if (auto* label = o->getComponent<PromptLabel>()) label->withdraw(this);
}

}  // namespace miasto
