// A small map drawn inside an interface element: marks given in the element's own fractions
// (0, 0 top-left to 1, 1 bottom-right), each a coloured rectangle or dot. A game component fills
// the marks each frame; the windowed front end paints them over the element, clipped to it.
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

struct MapMark {
    Vec2 centre;  // fractions of the element
    Vec2 size;    // fractions of the element
    Color color = Color::white();
    bool round = false;
};

class MapView : public Component {
public:
    Color background{0.08f, 0.1f, 0.14f, 0.8f};
    std::vector<MapMark> marks;  // filled at run time

    static void reflect(Reflector<MapView>& r) { r.field(FIELD(background)); }
};

}  // namespace miasto
