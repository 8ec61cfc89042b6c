// An interface element that follows a pointer dragged across it (the on-screen sticks). The
// interface system hands it the drag in reference pixels.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace miasto {

class DragHandler : public Component {
public:
    virtual void OnBeginDrag(Vec2 /*point*/) {}
    virtual void OnDrag(Vec2 /*point*/) {}
    virtual void OnEndDrag() {}
};

}  // namespace miasto
