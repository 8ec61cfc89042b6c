#include "platform/render/RenderList.h"

namespace miasto {

Mat4 RenderCamera::view() const {
    // The inverse of the camera's own placement; no scale, so rotation and translation suffice.
    return Mat4::rotate(rotation.inverse()) * Mat4::translate(-position);
}

Mat4 RenderCamera::projection(float aspect) const {
    return Mat4::perspective(fieldOfView, aspect > 0 ? aspect : 1.0f, nearClip, farClip);
}

void RenderList::clear() {
    lights.clear();
    items.clear();
    lines.clear();
    billboards.clear();
    sprites.clear();
}

}  // namespace miasto
