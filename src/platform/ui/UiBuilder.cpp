/*
 * Creates interface objects in code, a label being an element with a Text added.
 */
#include "platform/ui/UiBuilder.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/RectTransform.h"

namespace miasto {

GameObject* createUiElement(Scene& scene, GameObject* parent, const std::string& name, Vec2 anchor, Vec2 pos,
                            Vec2 size) {
    GameObject* o = scene.createObject(name, parent);
    auto* rt = o->addComponent<RectTransform>();
    // Equal anchors span nothing, so size alone sets the extent. The pivot stays at its default
    // middle, so pos places the centre: pos.x 100 with width 80 covers 60 to 140 from the anchor
    // at uiScale 1.
    rt->anchorMin = rt->anchorMax = anchor;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return o;
}

Text* createUiLabel(Scene& scene, GameObject* parent, const std::string& name, const std::string& text, Vec2 anchor,
                    Vec2 pos, Vec2 size, float fontSize, TextAlign align) {
    GameObject* o = createUiElement(scene, parent, name, anchor, pos, size);
    auto* t = o->addComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = align;
    return t;
}

}  // namespace miasto
