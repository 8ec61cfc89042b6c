#include "platform/ui/UiSystem.h"

#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/ui/DragHandler.h"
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

DragHandler* UiSystem::dragHandlerAt(Vec2 p) const {
    DragHandler* hit = nullptr;
    for (GameObject* o : m_scene.objects()) {
        if (o->isDestroyed() || !o->activeInHierarchy()) continue;
        DragHandler* d = o->getComponent<DragHandler>();
        if (!d || !d->isActiveAndEnabled()) continue;
        bool blocked = false;
        for (const GameObject* a = o; a && !blocked; a = a->parent())
            for (auto* g : a->getComponents<CanvasGroup>())
                if (g->isActiveAndEnabled() && !g->takesInput()) blocked = true;
        auto* rt = o->getComponent<RectTransform>();
        if (!blocked && rt && rt->screenRect().contains(p)) hit = d;
    }
    return hit;
}

void UiSystem::beforeUpdate() {
    Vec2 p = toReference(m_input.pointerPosition());
    if (m_input.pointerDown()) {
        m_pressed = buttonAt(p);
        if (Button* b = m_pressed.get()) b->press();
        else if ((m_dragging = dragHandlerAt(p))) m_dragging->OnBeginDrag(p);
    } else if (m_input.pointerHeld()) {
        if (DragHandler* d = m_dragging.get()) d->OnDrag(p);
    }
    if (m_input.pointerUp()) {
        if (DragHandler* d = m_dragging.get()) d->OnEndDrag();
        m_dragging = nullptr;
    }
    if (m_input.pointerUp()) {
        Button* b = m_pressed.get();
        m_pressed = nullptr;
        if (b) {
            b->release();
            if (buttonAt(p) == b && b->acceptsInput()) b->notifyClick();
        }
    }
}

}  // namespace miasto
