// What the interface draws, as plain data, in canvas units: the reference resolution
// (1280 x 720 by default) fitted to the window as UiSettings says; origin at the top-left
// corner, y down. The UiPainter scales it to the window.
#pragma once

#include <string>

#include "platform/core/Math.h"

namespace miasto {

struct PaintRect {
    float x = 0, y = 0;  // top-left corner, canvas units
    float width = 0, height = 0;
    bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
};

enum class PaintHAlign { Left, Center, Right };
enum class PaintVAlign { Top, Middle, Bottom };

struct PaintRectangle {
    PaintRect rect{};
    Color color = Color::white();  // alpha is the opacity
    float cornerRadius = 0;        // canvas units
    Color outlineColor = Color::clear();
    float outlineWidth = 0;  // canvas units; 0 draws no outline
};

struct PaintText {
    PaintRect rect{};    // the text is aligned inside it
    std::string text{};  // UTF-8; '\n' breaks lines
    float size = 24;     // line height, canvas units
    Color color = Color::white();
    PaintHAlign hAlign = PaintHAlign::Left;
    PaintVAlign vAlign = PaintVAlign::Top;
    bool wrap = true;     // break lines at the rect's width
    bool shadow = false;  // a soft dark copy below, for text over the 3D view
};

enum class PaintIcon { None, Circle, Triangle, Cross, Check, Star, Heart, ArrowLeft, ArrowRight, Coin };

// A picture stand-in: a coloured rectangle, or a simple icon drawn in that colour.
struct PaintImage {
    PaintRect rect{};
    Color color = Color::white();
    PaintIcon icon = PaintIcon::None;
    float fill = 1;  // share of the width drawn, from the left (bars)
    float cornerRadius = 0;
};

struct PaintButton {
    std::string id{};  // keeps a button's press across frames; the label when empty
    PaintRect rect{};
    std::string label{};
    float textSize = 26;
    Color color{0.18f, 0.45f, 0.85f, 1};
    Color textColor = Color::white();
    float cornerRadius = 8;
    bool interactable = true;  // false: drawn dimmed, never pressed
};

struct PaintButtonState {
    bool hovered = false;
    bool held = false;     // pressed and the pointer still on it
    bool clicked = false;  // released over it this frame
};

}  // namespace miasto
