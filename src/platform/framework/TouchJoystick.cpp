/*
 * Measures each drag point from a centre fixed when the drag begins, so OnBeginDrag has to come
 * first; every change ends in SetValue, which stores the value before calling the bindings.
 */
#include "platform/framework/TouchJoystick.h"

#include <nlohmann/json.hpp>

#include "platform/ui/RectTransform.h"

namespace miasto {

void TouchJoystick::OnBeginDrag(Vec2 point) {
    if (auto* rt = gameObject().getComponent<RectTransform>()) {
        UiRect r = rt->screenRect();
        m_centre = {r.x + r.w / 2, r.y + r.h / 2};
    } else {
        m_centre = point;
    }
    OnDrag(point);
}

void TouchJoystick::OnDrag(Vec2 point) {
    dziala = true;
    Vec2 d = point - m_centre;
    // Screen y grows downwards; up on the stick is forward in the game.
    Vec2 v{d.x / MaxRange, -d.y / MaxRange};
    // 160 to the right at a MaxRange of 80 gives 2, cut to 1.
    if (v.length() > 1) v = v.normalized();
    SetValue(v);
}

void TouchJoystick::OnEndDrag() {
    dziala = false;
    SetValue({0, 0});
}

void TouchJoystick::SetValue(Vec2 v) {
    value = v;
    invokeBindings(onValueChanged, nlohmann::json::array({v.x, v.y}));
}

}  // namespace miasto
