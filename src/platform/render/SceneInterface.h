// Reads the interface model (canvases of RectTransform, Image, Text and Button elements) into
// paint commands in reference pixels: canvases by sorting order, each one's elements parent
// first, in child order, with the CanvasGroup opacity of their ancestors. Plain data, no GL.
#pragma once

#include <variant>
#include <vector>

#include "platform/render/PaintTypes.h"

namespace miasto {

class Scene;
class Button;

using PaintCommand = std::variant<PaintRectangle, PaintText, PaintImage>;

struct InterfacePointer {
    Vec2 position{-1, -1};            // reference pixels
    bool held = false;                // a held pointer darkens the button under it
    const Button* focused = nullptr;  // the keyboard / controller focus, drawn with a ring
};

void collectInterface(const Scene& scene, const InterfacePointer& pointer, std::vector<PaintCommand>& out);
// What the last onGUI pass drew from code, on top of the canvases.
class ImmediateGui;
void collectGui(const ImmediateGui& gui, const InterfacePointer& pointer, std::vector<PaintCommand>& out);

// An Image's sprite name as one of the painter's icons ("circle", "Star", "arrow_left", ...);
// None for names that are no icon.
PaintIcon iconForSprite(const std::string& sprite);

}  // namespace miasto
