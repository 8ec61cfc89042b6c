/*
 * Lets the player talk to whatever carries a DialogueAssignment. Trigger callbacks keep the
 * assignment the player stands in, and update() turns the interact input into TryInteract(). That
 * call prefers the kept assignment and otherwise casts a short ray ahead.
 */
#include "frontend/DialoguePlayerTop.h"

#include "platform/input/Input.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/Collider.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Services.h"

namespace miasto {

void DialoguePlayerTop::start() {
    GameObject* ui = scene().findWithTag("UiCamera");
    diagUI = ui ? ui->getComponent<DialogueUiManager>() : nullptr;
    _inputManager2 = ui ? ui->getComponent<InputManager>() : nullptr;
}

void DialoguePlayerTop::onTriggerStay(Collider& other) {
    // Colliders without an assignment leave the remembered one in place.
    if (auto* a = other.gameObject().getComponent<DialogueAssignment>()) inTrigger = a;
}

// Leaving any collider clears the state; a volume still occupied sets inTrigger again at its next
// stay callback.
void DialoguePlayerTop::onTriggerExit(Collider&) {
    inTrigger = nullptr;
    blokada = false;
    blokadagadania = false;
}

void DialoguePlayerTop::update() {
    if (gameObject().name() != "PlayerA") return;
    // The input manager decides when there is one; the "Auto" button is read just in its absence.
    bool fires = _inputManager2 ? _inputManager2->InteractRequested()
                                : services().input && services().input->getButtonDown("Auto");
    if (fires) TryInteract();
}

void DialoguePlayerTop::TryInteract() {
    if (!blokadagadania && inTrigger) {
        diagUI->Interact(*inTrigger);
        // Movement is forbidden at the first interaction; blokada skips this on later ones until a
        // trigger exit resets it.
        if (!blokada) {
            _CharacterMovement = getComponent<CharacterMovement>();
            _CharacterMovement->MovementForbidden = true;
            blokada = true;
        }
        return;
    }
    PhysicsSystem* physics = PhysicsSystem::of(scene());
    if (!physics) return;
    // Reaches 2 units ahead of the player, for objects talked to without standing in their
    // trigger.
    auto hit =
        physics->raycast(transform().position(), transform().forward(), 2, LayerMask::all(), true, &gameObject());
    if (!hit || !hit->collider) return;
    DialogueAssignment* a = hit->collider->gameObject().getComponent<DialogueAssignment>();
    if (!a) return;
    // The alias picks the interface: "QuestUI" opens the quest one, any other alias the dialogue
    // one.
    if (a->alias == "QuestUI")
        questUI->Interact();
    else
        diagUI->Interact(*a);
}

}  // namespace miasto
