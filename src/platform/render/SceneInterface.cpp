/*
 * Turns the scene's interface objects into a list of paint commands in back-to-front order.
 * collectInterface empties the list, picks out the root canvases, sorts them and sends them
 * through the recursive collectElement, which emits an object's own commands before its
 * children's. collectGui then appends what code drew, so it ends up on top. The pointer only
 * affects button colours and the focus ring. No state is kept between calls, so the list has to be
 * rebuilt to show a change.
 */
#include "platform/render/SceneInterface.h"

#include <algorithm>
#include <cctype>

#include "platform/scene/Scene.h"
#include "platform/ui/ImmediateGui.h"
#include "platform/ui/MapView.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiElements.h"

namespace miasto {

namespace {

PaintHAlign horizontal(TextAlign a) {
    switch (a) {
        case TextAlign::UpperLeft:
        case TextAlign::MiddleLeft:
        case TextAlign::LowerLeft: return PaintHAlign::Left;
        case TextAlign::UpperRight:
        case TextAlign::MiddleRight:
        case TextAlign::LowerRight: return PaintHAlign::Right;
        default: return PaintHAlign::Center;
    }
}

PaintVAlign vertical(TextAlign a) {
    switch (a) {
        case TextAlign::UpperLeft:
        case TextAlign::UpperCenter:
        case TextAlign::UpperRight: return PaintVAlign::Top;
        case TextAlign::LowerLeft:
        case TextAlign::LowerCenter:
        case TextAlign::LowerRight: return PaintVAlign::Bottom;
        default: return PaintVAlign::Middle;
    }
}

// Colour and opacity have separate factors, so a held button can darken (0.78, 1) without turning
// see-through, while one refusing input also fades (0.78, 0.5).
Color scaled(Color c, float rgb, float a) { return {c.r * rgb, c.g * rgb, c.b * rgb, c.a * a}; }

// Returning here cuts off the whole subtree of a destroyed or inactive object. An object without a
// RectTransform paints nothing itself, but its children are still visited.
void collectElement(const GameObject& o, const InterfacePointer& pointer, std::vector<PaintCommand>& out) {
    if (o.isDestroyed() || !o.activeInHierarchy()) return;
    if (const RectTransform* rt = o.getComponent<RectTransform>()) {
        const UiRect r = rt->screenRect();
        const PaintRect rect{r.x, r.y, r.w, r.h};
        const float alpha = effectiveAlpha(o);
        const Button* button = o.getComponent<Button>();
        for (const auto& owned : o.components()) {
            const Component* c = owned.get();
            if (c->destroyed() || !c->isActiveAndEnabled()) continue;
            if (auto* image = dynamic_cast<const Image*>(c)) {
                Color color = scaled(image->color, 1, alpha);
                // Refusing input is tested first, so such a button never looks pressed. Only
                // images on the button's own object change; a label on a child keeps its colour.
                if (button && !button->acceptsInput())
                    color = scaled(color, 0.78f, 0.5f);
                else if (button && pointer.held && r.contains(pointer.position))
                    color = scaled(color, 0.78f, 1);
                // The icon also decides whether the name is painted as a word. The word's size is
                // 0.26 of the height: 100 gives 26, while 200 would give 52 and is held to 30.
                const PaintIcon icon = iconForSprite(image->sprite);
                out.push_back(
                    PaintImage{.rect = rect, .color = color, .icon = icon, .cornerRadius = image->cornerRadius});
                // A sprite that names no drawn icon is a word painted on the image (the pad's
                // FIRE, DOOR ...): it comes and goes with the image.
                if (icon == PaintIcon::None && !image->sprite.empty())
                    out.push_back(PaintText{.rect = rect,
                                            .text = image->sprite,
                                            .size = std::min(r.h * 0.26f, 30.0f),
                                            .color = scaled(Color::white(), 1, alpha * image->color.a),
                                            .hAlign = PaintHAlign::Center,
                                            .vAlign = PaintVAlign::Middle,
                                            .wrap = false});
            } else if (auto* text = dynamic_cast<const Text*>(c)) {
                out.push_back(PaintText{.rect = rect,
                                        .text = text->text,
                                        .size = text->fontSize * RectTransform::uiScale,
                                        .color = scaled(text->color, 1, alpha),
                                        .hAlign = horizontal(text->alignment),
                                        .vAlign = vertical(text->alignment)});
            }
        }
        // Looked up after the component loop, so the map covers the object's own images and texts
        // whatever their component order, while its children still paint over it.
        if (const MapView* map = o.getComponent<MapView>(); map && map->isActiveAndEnabled()) {
            out.push_back(PaintRectangle{.rect = rect, .color = scaled(map->background, 1, alpha), .cornerRadius = 10});
            for (const MapMark& m : map->marks) {
                // Centre and size are fractions of the map, cut to its edges. On a map 200 wide at
                // x 100, a mark with centre 0.95 and width 0.2 runs from 270 to 310 and is cut to
                // 300, leaving 30.
                const float x0 = std::max(r.x, r.x + (m.centre.x - m.size.x * 0.5f) * r.w);
                const float y0 = std::max(r.y, r.y + (m.centre.y - m.size.y * 0.5f) * r.h);
                const float x1 = std::min(r.x + r.w, r.x + (m.centre.x + m.size.x * 0.5f) * r.w);
                const float y1 = std::min(r.y + r.h, r.y + (m.centre.y + m.size.y * 0.5f) * r.h);
                // A mark wholly outside has crossed edges after the cut, for example x0 330 and x1
                // 300, which would give a negative width.
                if (x1 <= x0 || y1 <= y0) continue;
                out.push_back(PaintRectangle{.rect = {x0, y0, x1 - x0, y1 - y0},
                                             .color = scaled(m.color, 1, alpha),
                                             .cornerRadius = m.round ? std::min(x1 - x0, y1 - y0) * 0.5f : 0});
            }
        }
        // The null test matters: with no focus, focused is null and would otherwise match objects
        // without a button. The clear fill leaves the element visible inside the ring.
        if (button && button == pointer.focused)
            out.push_back(PaintRectangle{.rect = {r.x - 4, r.y - 4, r.w + 8, r.h + 8},
                                         .color = Color::clear(),
                                         .cornerRadius = 12,
                                         .outlineColor = {1, 0.85f, 0.2f, alpha},
                                         .outlineWidth = 4});
    }
    for (const GameObject* child : o.children()) collectElement(*child, pointer, out);
}

}  // namespace

// Lower-cases the name and drops underscores, hyphens and spaces, so "Arrow_Left" and "arrow-left"
// both become "arrowleft". The whole key must then match; "star2" is no icon.
PaintIcon iconForSprite(const std::string& sprite) {
    std::string key;
    // tolower is undefined for negative values other than EOF, which a plain char can hold for
    // non-ASCII bytes, hence the cast.
    for (char ch : sprite)
        if (ch != '_' && ch != '-' && ch != ' ') key += char(std::tolower(static_cast<unsigned char>(ch)));
    static const std::pair<const char*, PaintIcon> icons[] = {
        {"circle", PaintIcon::Circle},       {"triangle", PaintIcon::Triangle},
        {"cross", PaintIcon::Cross},         {"check", PaintIcon::Check},
        {"star", PaintIcon::Star},           {"heart", PaintIcon::Heart},
        {"arrowleft", PaintIcon::ArrowLeft}, {"arrowright", PaintIcon::ArrowRight},
        {"coin", PaintIcon::Coin},
    };
    for (const auto& [name, icon] : icons)
        if (key == name) return icon;
    return PaintIcon::None;
}

void collectInterface(const Scene& scene, const InterfacePointer& pointer, std::vector<PaintCommand>& out) {
    out.clear();
    // Root canvases only: a canvas inside another is drawn with its parent.
    std::vector<std::pair<int, const GameObject*>> canvases;
    for (const GameObject* o : scene.objects()) {
        if (o->isDestroyed() || !o->activeInHierarchy()) continue;
        const Canvas* canvas = o->getComponent<Canvas>();
        if (!canvas || !canvas->isActiveAndEnabled()) continue;
        bool nested = false;
        // Climbs until it meets a Canvas or runs out of parents. A Canvas found above counts even
        // when it is disabled.
        for (const GameObject* p = o->parent(); p && !nested; p = p->parent())
            nested = p->getComponent<Canvas>() != nullptr;
        if (!nested) canvases.emplace_back(canvas->sortingOrder, o);
    }
    // Stable, so canvases with equal sorting order keep the scene's object order: orders 5, 0, 0
    // give the two zeros as they came, then 5.
    std::stable_sort(canvases.begin(), canvases.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (const auto& [order, root] : canvases) collectElement(*root, pointer, out);
    if (const ImmediateGui* gui = scene.system<ImmediateGui>()) collectGui(*gui, pointer, out);
}

// Appends without clearing, since collectInterface calls it on a list that already holds the
// canvases. CanvasGroup opacity plays no part here.
void collectGui(const ImmediateGui& gui, const InterfacePointer& pointer, std::vector<PaintCommand>& out) {
    for (const GuiItem& item : gui.items()) {
        PaintRect r{item.rect.x, item.rect.y, item.rect.width, item.rect.height};
        switch (item.kind) {
            case GuiItem::Kind::Box:
                out.push_back(PaintRectangle{.rect = r,
                                             .color = {0.06f, 0.07f, 0.10f, 0.82f},
                                             .cornerRadius = 10,
                                             .outlineColor = {1, 1, 1, 0.25f},
                                             .outlineWidth = 2});
                // The title sits in a strip 30 high, inset 12 from both sides: a box 200 wide
                // leaves 176 for it.
                if (!item.text.empty())
                    out.push_back(PaintText{.rect = {r.x + 12, r.y + 6, r.width - 24, 30},
                                            .text = item.text,
                                            .size = 22,
                                            .color = {1, 0.85f, 0.45f, 1}});
                break;
            case GuiItem::Kind::Label: out.push_back(PaintText{.rect = r, .text = item.text, .size = 24}); break;
            case GuiItem::Kind::Button: {
                bool over = r.contains(pointer.position);
                Color c = over && pointer.held ? Color{0.12f, 0.32f, 0.62f, 1} : Color{0.18f, 0.45f, 0.85f, 1};
                out.push_back(PaintRectangle{.rect = r, .color = c, .cornerRadius = 8});
                out.push_back(PaintText{.rect = r,
                                        .text = item.text,
                                        .size = 24,
                                        .hAlign = PaintHAlign::Center,
                                        .vAlign = PaintVAlign::Middle,
                                        .wrap = false});
                break;
            }
        }
    }
}

}  // namespace miasto
