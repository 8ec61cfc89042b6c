// Where an interface element sits on screen, in the reference resolution (1280x720) that the
// windowed front end scales to the window. Anchors are fractions of the parent rectangle.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

struct UiRect {
    float x = 0, y = 0, w = 0, h = 0;  // top-left origin, y down, reference pixels
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};  // of the parent rectangle, (0,0) top-left
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};  // offset of the pivot from the anchor point, reference pixels
    Vec2 sizeDelta{100, 100};     // size beyond the anchors' span, reference pixels
    Vec2 pivot{0.5f, 0.5f};

    // The element's rectangle in reference pixels, through the parents' RectTransforms.
    UiRect screenRect() const;
    static constexpr float kReferenceWidth = 1280, kReferenceHeight = 720;
    // The player's interface size: every element's own size and offset grow by it around its
    // anchor (text with it), so corners stay corners and full-screen panels stay full screen.
    static inline float uiScale = 1;

    static void reflect(Reflector<RectTransform>& r) {
        r.field(FIELD(anchorMin))
            .field(FIELD(anchorMax))
            .field(FIELD(anchoredPosition))
            .field(FIELD(sizeDelta))
            .field(FIELD(pivot));
    }
};

}  // namespace miasto
