/*
 * Routes pointer, keyboard and pad input to the scene's buttons and drag handlers. beforeUpdate
 * first lets navigate move the focus or click the focused button, then handles the pointer in
 * reference pixels. A pointer press is held in m_pressed or m_dragging until the release, which
 * finishes the click or the drag. Focus moves work on a list of reachable buttons rebuilt for each
 * move, so it follows whatever panels are open at that moment.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/ui/DragHandler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiElements.h"

namespace miasto {

void UiSystem::setScreenSize(float w, float h) { m_input.setScreenSize({w, h}); }

Vec2 UiSystem::toReference(Vec2 screen) const {
    const Vec2 size = m_input.screenSize();
    // The axes scale separately: in a 1920 x 1080 window, (960, 540) becomes (640, 360).
    return {screen.x * RectTransform::kReferenceWidth / size.x, screen.y * RectTransform::kReferenceHeight / size.y};
}

Button* UiSystem::buttonAt(Vec2 p) const {
    // Later canvases and later objects draw on top, so the last hit wins.
    Button* hit = nullptr;
    // Starts far below ordinary sorting orders, so a button on a canvas with a negative order can
    // still be hit.
    int bestOrder = -1 << 30;
    for (GameObject* o : m_scene.objects()) {
        if (o->isDestroyed() || !o->activeInHierarchy()) continue;
        Button* b = o->getComponent<Button>();
        if (!b || !b->acceptsInput()) continue;
        auto* rt = o->getComponent<RectTransform>();
        if (!rt || !rt->screenRect().contains(p)) continue;
        // The nearest canvas decides; a button with none above it ranks as order 0.
        int order = 0;
        for (GameObject* a = o; a; a = a->parent())
            if (auto* c = a->getComponent<Canvas>()) {
                order = c->sortingOrder;
                break;
            }
        if (order >= bestOrder) {
            bestOrder = order;
            hit = b;
        }
    }
    return hit;
}

// Canvas order plays no part here: among overlapping handlers the last in the scene's list wins.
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

namespace {

// Interface elements in the order they are drawn: root canvases by sorting order, each one's
// tree parent first.
void drawOrder(GameObject* o, std::vector<GameObject*>& out) {
    // Leaving here drops the whole subtree, not just this object.
    if (o->isDestroyed() || !o->activeInHierarchy()) return;
    out.push_back(o);
    for (GameObject* c : o->children()) drawOrder(c, out);
}

// An object counts as being under itself.
bool isUnder(const GameObject* o, const GameObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

Vec2 centre(const Button* b) {
    // The button must have a RectTransform; navigableButtons lets through only those that do.
    const UiRect r = b->gameObject().getComponent<RectTransform>()->screenRect();
    return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
}

}  // namespace

namespace {
// A panel hidden by its canvas group (the closed inventory screen) covers nothing.
bool blocksRaycasts(const GameObject& o) {
    // Looks at blocksRaycasts alone, so a group that is not interactable but still blocks goes on
    // covering what lies beneath.
    for (const GameObject* p = &o; p; p = p->parent())
        for (auto* g : p->getComponents<CanvasGroup>())
            if (g->isActiveAndEnabled() && !g->blocksRaycasts) return false;
    return true;
}
}  // namespace

std::vector<Button*> UiSystem::navigableButtons() const {
    std::vector<std::pair<int, GameObject*>> roots;
    for (GameObject* o : m_scene.objects()) {
        if (o->isDestroyed() || !o->activeInHierarchy()) continue;
        const Canvas* canvas = o->getComponent<Canvas>();
        if (!canvas || !canvas->isActiveAndEnabled()) continue;
        // A canvas inside another is reached through the outer one's tree; taking it as a root as
        // well would list its buttons twice.
        bool nested = false;
        for (const GameObject* a = o->parent(); a && !nested; a = a->parent())
            nested = a->getComponent<Canvas>() != nullptr;
        if (!nested) roots.emplace_back(canvas->sortingOrder, o);
    }
    // Stable, so canvases of equal order keep their order in the scene's list.
    std::stable_sort(roots.begin(), roots.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<GameObject*> order;
    for (auto& [sortingOrder, root] : roots) drawOrder(root, order);

    const UiRect screen{0, 0, RectTransform::kReferenceWidth, RectTransform::kReferenceHeight};
    std::vector<Button*> out;
    for (size_t i = 0; i < order.size(); ++i) {
        Button* b = order[i]->getComponent<Button>();
        if (!b || !b->acceptsInput() || !order[i]->getComponent<RectTransform>()) continue;
        const Vec2 c = centre(b);
        if (!screen.contains(c)) continue;
        // A panel drawn later over the button's centre (a pause screen over the controls) hides it.
        bool covered = false;
        for (size_t j = i + 1; j < order.size() && !covered; ++j) {
            // A button's own children, such as its caption or icon, do not cover it.
            if (isUnder(order[j], order[i])) continue;
            const Image* img = order[j]->getComponent<Image>();
            const RectTransform* rt = order[j]->getComponent<RectTransform>();
            covered = img && rt && img->isActiveAndEnabled() && img->raycastTarget && blocksRaycasts(*order[j]) &&
                rt->screenRect().contains(c);
        }
        if (!covered) out.push_back(b);
    }
    std::stable_sort(out.begin(), out.end(), [](Button* a, Button* b) {
        const Vec2 ca = centre(a), cb = centre(b);
        if (std::abs(ca.y - cb.y) > 1) return ca.y < cb.y;
        return ca.x < cb.x;
    });
    // moveFocus relies on this order: the front and back are where a first press lands, and Next
    // and Previous step through it.
    return out;
}

// Gives nullptr while the button cannot take input but leaves m_focused alone, so the focus comes
// back if the button does.
Button* UiSystem::focused() const {
    Button* b = m_focused.get();
    return b && b->acceptsInput() && b->gameObject().activeInHierarchy() ? b : nullptr;
}

void UiSystem::setFocus(Button* button) { m_focused = button; }

void UiSystem::moveFocus(Move move) {
    const std::vector<Button*> all = navigableButtons();
    if (all.empty()) {
        m_focused = nullptr;
        return;
    }
    Button* current = focused();
    auto at = std::find(all.begin(), all.end(), current);
    // A focused button that a panel now covers still accepts input but is missing from the list,
    // so it is treated as no focus.
    if (!current || at == all.end()) {
        // The first press only shows where the focus is: the top-left button (the last one going back).
        m_focused = (move == Move::Previous || move == Move::Up) ? all.back() : all.front();
        return;
    }
    if (move == Move::Next || move == Move::Previous) {
        const ptrdiff_t i = at - all.begin(), n = ptrdiff_t(all.size());
        // Adding n - 1 steps back without a negative remainder: with three buttons, Previous from
        // 0 gives (0 + 2) % 3 = 2.
        m_focused = all[size_t((i + (move == Move::Next ? 1 : n - 1)) % n)];
        return;
    }
    // The nearest button that way, straying sideways counting double, and one within 45 degrees of
    // the way before any further off; past the last one the focus wraps round to the far side.
    const Vec2 from = centre(current);
    const Vec2 dir = move == Move::Up ? Vec2{0, -1}
        : move == Move::Down          ? Vec2{0, 1}
        : move == Move::Left          ? Vec2{-1, 0}
                                      : Vec2{1, 0};
    Button* best = nullptr;
    float bestScore = 0;
    Button* wrap = nullptr;
    float wrapScore = 0;
    for (Button* b : all) {
        if (b == current) continue;
        const Vec2 d = centre(b) - from;
        // Going right to a button 100 across and 30 up gives along 100 and side 30.
        const float along = d.x * dir.x + d.y * dir.y;
        const float side = std::abs(d.x * dir.y - d.y * dir.x);
        if (along > 1) {
            // Along 100 and side 30 scores 160 and beats one 170 straight ahead. Along 20 and side
            // 50 scores 100120, so it wins only when nothing lies within 45 degrees.
            const float score = along + 2 * side + (side > along ? 1e5f : 0.0f);
            if (!best || score < bestScore) best = b, bestScore = score;
        } else if (along < -1) {
            // Here along is negative, so the lowest score is the farthest: -600 on the line beats
            // -200, but -600 with side 250 scores -100 and loses to it.
            const float score = along + 2 * side;  // the farthest back, close to the same line
            if (!wrap || score < wrapScore) wrap = b, wrapScore = score;
        }
    }
    // Wrapping is only for when nothing lies ahead; with no candidate either way the focus stays
    // put.
    if (best)
        m_focused = best;
    else if (wrap)
        m_focused = wrap;
}

// A stopped clock or a scene without a player hands the arrow keys and pad directions to the
// interface; during play only tab moves the focus.
bool UiSystem::menuMode() const {
    if (m_scene.time().timeScale == 0) return true;
    return m_scene.findWithTag("Player") == nullptr;
}

void UiSystem::navigate() {
    const bool shift = m_input.getKey("left shift") || m_input.getKey("right shift");
    if (m_input.getKeyDown("tab")) moveFocus(shift ? Move::Previous : Move::Next);
    if (menuMode()) {
        const std::pair<const char*, Move> keys[] = {
            {"up", Move::Up}, {"down", Move::Down}, {"left", Move::Left}, {"right", Move::Right}};
        for (const auto& [key, move] : keys)
            if (m_input.getKeyDown(key)) moveFocus(move);
        const std::pair<const char*, Move> pad[] = {
            {"UiUp", Move::Up}, {"UiDown", Move::Down}, {"UiLeft", Move::Left}, {"UiRight", Move::Right}};
        for (const auto& [button, move] : pad)
            if (m_input.getButtonDown(button)) moveFocus(move);
    }
    // Read after the moves, so a submit in the same frame clicks the newly focused button.
    Button* b = focused();
    if (!b) return;
    if (m_input.getKeyDown("return") || m_input.getKeyDown("keypad enter") || m_input.getButtonDown("UiSubmit"))
        b->click();
}

void UiSystem::beforeUpdate() {
    navigate();
    Vec2 p = toReference(m_input.pointerPosition());
    if (m_input.pointerDown()) {
        m_focused = nullptr;  // the pointer takes over
        // Buttons are tried first; a drag starts only where no button was hit.
        m_pressed = buttonAt(p);
        if (Button* b = m_pressed.get())
            b->press();
        else if ((m_dragging = dragHandlerAt(p)))
            m_dragging->OnBeginDrag(p);
    } else if (m_input.pointerHeld()) {
        // Not reached in the frame of the press, whose point went to OnBeginDrag.
        if (DragHandler* d = m_dragging.get()) d->OnDrag(p);
    }
    // Tested apart from the press, so a press and release reported in one frame are both handled,
    // in that order.
    if (m_input.pointerUp()) {
        if (DragHandler* d = m_dragging.get()) d->OnEndDrag();
        m_dragging = nullptr;
    }
    if (m_input.pointerUp()) {
        Button* b = m_pressed.get();
        m_pressed = nullptr;
        if (b) {
            // The pressed button gets its release even if the pointer has since left it; only the
            // click needs the pointer still over it.
            b->release();
            // The release handlers may have changed the scene, so buttonAt looks the button up
            // afresh before b is used again.
            if (buttonAt(p) == b && b->acceptsInput()) b->notifyClick();
        }
    }
}

}  // namespace miasto
