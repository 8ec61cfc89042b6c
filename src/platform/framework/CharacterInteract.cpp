#include "platform/framework/CharacterInteract.h"

#include "platform/framework/InputManager.h"
#include "platform/framework/InteractZone.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"

namespace miasto {

void CharacterInteract::HandleInput() {
    if (!_inputManager) return;
    const bool requested = _inputManager->InteractRequested();
    const bool onScreen = _inputManager->wsiada == 1;
    const Input* in = services().input;
    const bool keyDown = in && in->getButtonDown("Auto");
    // The on-screen button reads as a request for as long as it is held; one press, one use.
    const bool pressed = requested && (keyDown || !m_wasOnScreen);
    m_wasOnScreen = onScreen;
    if (!pressed) return;
    InteractZone* zone = CurrentZone.get();
    if (zone && zone->gameObject().activeInHierarchy()) zone->Interact();
}

}  // namespace miasto
