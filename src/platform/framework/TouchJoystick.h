// An on-screen stick: dragging inside its area gives a value in the unit disc, sent to its bound
// operations on every change. `dziala` tells whether a drag of the current touch is under way.
#pragma once

#include <vector>

#include "platform/scene/OpBinding.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/DragHandler.h"

namespace miasto {

class TouchJoystick : public DragHandler {
public:
    float MaxRange = 80;                    // reference pixels from the centre to full deflection
    std::vector<OpBinding> onValueChanged;  // each called with the value (Vec2)
    bool dziala = false;                    // dragging: false at start and after a drag ends
    Vec2 value;                             // current deflection, length at most 1

    void start() override { dziala = false; }
    void OnBeginDrag(Vec2 point) override;
    void OnDrag(Vec2 point) override;
    void OnEndDrag() override;
    void SetValue(Vec2 v);  // as a drag to that deflection would

    static void reflect(Reflector<TouchJoystick>& r) {
        r.field(FIELD(MaxRange)).field(FIELD(onValueChanged)).field(FIELD(dziala)).field(FIELD(value)).op(OP(SetValue));
    }

private:
    Vec2 m_centre;
};

}  // namespace miasto
