#include "platform/ui/UiSystem.h"

#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiElements.h"

namespace miasto {

Vec2 UiSystem::toReference(Vec2 screen) const {
    return {screen.x * RectTransform::kReferenceWidth / m_screenW, screen.y * RectTransform::kReferenceHeight / m_screenH};
}

Button* UiSystem::buttonAt(Vec2 p) const {
    // Later canvases and later objects draw on top, so the last hit wins.
    Button* hit = nullptr;
    int bestOrder = -1 << 30;
    for (GameObject* o : m_scene.objects()) {
        if (o->isDestroyed() || !o->activeInHierarchy()) continue;
        Button* b = o->getComponent<Button>();
        if (!b || !b->acceptsInput()) continue;
        auto* rt = o->getComponent<RectTransform>();
        if (!rt || !rt->screenRect().contains(p)) continue;
        int order = 0;
        for (GameObject* a = o; a; a = a->parent())
            if (auto* c = a->getComponent<Canvas>()) { order = c->sortingOrder; break; }
        if (order >= bestOrder) {
            bestOrder = order;
            hit = b;
        }
    }
    return hit;
}

void UiSystem::beforeUpdate() {
    Vec2 p = toReference(m_input.pointerPosition());
    if (m_input.pointerDown()) {
        m_pressed = buttonAt(p);
        if (Button* b = m_pressed.get()) b->press();
    }
    if (m_input.pointerUp()) {
        Button* b = m_pressed.get();
        m_pressed = nullptr;
        if (b) {
            b->release();
            if (buttonAt(p) == b && b->acceptsInput()) invokeBindings(b->onClick);
        }
    }
}

}  // namespace miasto
