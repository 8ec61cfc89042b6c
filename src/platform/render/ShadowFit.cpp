#include "platform/render/ShadowFit.h"

#include <algorithm>

namespace miasto {

Vec3 shadowFocus(const RenderCamera& camera, float distance) {
    Vec3 forward = camera.rotation * Vec3::forward();
    if (forward.y < -0.05f) {
        float t = std::clamp(-camera.position.y / forward.y, 0.0f, distance);
        return camera.position + forward * t;
    }
    return camera.position + forward * (distance * 0.5f);
}

Mat4 fitShadow(const RenderCamera& camera, Vec3 lightDirection, float distance, int mapSize) {
    Vec3 dir = lightDirection.normalized();
    if (dir.sqrLength() == 0) dir = Vec3::down();
    Vec3 up = std::abs(dir.y) > 0.99f ? Vec3::forward() : Vec3::up();
    Mat4 lightView = Mat4::lookAt(Vec3::zero(), dir, up);

    Vec3 centre = lightView.multiplyPoint3x4(shadowFocus(camera, distance));
    const float texel = distance / float(std::max(mapSize, 1));
    centre.x = std::floor(centre.x / texel) * texel;
    centre.y = std::floor(centre.y / texel) * texel;

    const float half = distance * 0.5f;
    const float depth = std::max(distance, 200.0f);  // tall buildings behind the focus still cast
    return Mat4::orthographic(centre.x - half, centre.x + half, centre.y - half, centre.y + half,
                              centre.z - depth, centre.z + depth) *
           lightView;
}

}  // namespace miasto
