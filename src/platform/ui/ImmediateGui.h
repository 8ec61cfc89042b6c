// An interface drawn from code every frame: components call box, label and button from their
// onGUI pass, and the windowed game paints what the last pass asked for on top of the canvases.
// Rectangles are in reference pixels (1280 x 720), top-left origin, y down.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/SceneSystem.h"

namespace miasto {

class Input;
class Scene;

struct GuiRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
};

struct GuiItem {
    enum class Kind { Box, Label, Button };
    Kind kind = Kind::Box;
    GuiRect rect;
    std::string text;
};

class ImmediateGui : public SceneSystem {
public:
    ImmediateGui(Scene& scene, Input& input) : m_scene(scene), m_input(input) {}
    static ImmediateGui* of(Scene& scene);

    void beforeUpdate() override;
    void afterLateUpdate() override { m_items.clear(); }  // the interface pass draws afresh

    void box(GuiRect rect, std::string text = {});
    void label(GuiRect rect, std::string text);
    // True in the pass in which a press that began on it is released over it.
    bool button(GuiRect rect, std::string text);

    const std::vector<GuiItem>& items() const { return m_items; }

private:
    Vec2 pointer() const;
    Scene& m_scene;
    Input& m_input;
    std::vector<GuiItem> m_items;
    Vec2 m_pressedAt{-1, -1};
    bool m_released = false;
};

}  // namespace miasto
