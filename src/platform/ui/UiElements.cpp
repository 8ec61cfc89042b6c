/*
 * Runs a button's bindings and works out what the CanvasGroups above an element do to its input
 * and opacity.
 */
#include "platform/ui/UiElements.h"

namespace miasto {

void Button::press() { invokeBindings(onPress); }
void Button::release() { invokeBindings(onRelease); }

void Button::click() {
    press();
    release();
    notifyClick();
}

void Button::notifyClick() {
    invokeBindings(onClick);
    const auto listeners = m_listeners;  // a handler may add another
    for (const auto& l : listeners) l();
}

bool Button::acceptsInput() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    // The walk starts at the button's own object, so a group there counts too; disabled groups are
    // passed over.
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        for (auto* g : o->getComponents<CanvasGroup>())
            if (g->isActiveAndEnabled() && !g->takesInput()) return false;
    return true;
}

float effectiveAlpha(const GameObject& o) {
    float a = 1;
    // Nested groups multiply: 0.5 inside 0.5 gives 0.25.
    for (const GameObject* p = &o; p; p = p->parent())
        for (auto* g : p->getComponents<CanvasGroup>())
            if (g->isActiveAndEnabled()) a *= g->alpha;
    return a;
}

}  // namespace miasto
