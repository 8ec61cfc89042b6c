#include "platform/render/ShadowFit.h"

#include <algorithm>

namespace miasto {

std::array<Vec3, 4> groundFootprint(const RenderCamera& camera, float aspect, float maxDistance) {
    const float tanHalf = std::tan(camera.fieldOfView * 0.5f * kDeg2Rad);
    std::array<Vec3, 4> out;
    int k = 0;
    for (float y : {-1.0f, 1.0f})
        for (float x : {-1.0f, 1.0f}) {
            Vec3 ray = (camera.rotation * Vec3{x * tanHalf * aspect, y * tanHalf, 1}).normalized();
            float t = maxDistance;
            if (ray.y < -1e-4f) t = std::clamp(-camera.position.y / ray.y, 0.0f, maxDistance);
            out[size_t(k++)] = camera.position + ray * t;
        }
    return out;
}

float shadowSide(const Mat4& m) {
    return 2.0f / std::sqrt(m.m[0][0] * m.m[0][0] + m.m[1][0] * m.m[1][0] + m.m[2][0] * m.m[2][0]);
}

Mat4 fitShadow(const RenderCamera& camera, float aspect, Vec3 lightDirection, float maxDistance, int mapSize,
               float keptSide) {
    Vec3 dir = lightDirection.normalized();
    if (dir.sqrLength() == 0) dir = Vec3::down();
    Vec3 up = std::abs(dir.y) > 0.99f ? Vec3::forward() : Vec3::up();
    const Mat4 lightView = Mat4::lookAt(Vec3::zero(), dir, up);

    Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (Vec3 p : groundFootprint(camera, aspect, maxDistance)) {
        Vec3 q = lightView.multiplyPoint3x4(p);
        lo = Vec3::min(lo, q);
        hi = Vec3::max(hi, q);
    }
    // The footprint with a margin, in steps of 4 units, and an eighth more for the box's own steps:
    // centred on the nearest step, it still covers the footprint.
    const float needed = std::ceil((std::max(hi.x - lo.x, hi.y - lo.y) + 2.0f) / 4.0f) * 4.0f;
    // A kept side that covers what is needed, with at most two steps to spare, stays.
    const float keptNeeds = keptSide / kShadowMapPadding;
    const bool keep = keptNeeds >= needed && keptNeeds <= needed + 8.5f;
    const float side = keep ? keptSide : needed * kShadowMapPadding;
    const float texel = side / float(std::max(mapSize, 1));
    const float step = std::max(std::floor(float(std::max(mapSize, 1)) / 9.0f), 1.0f) * texel;
    Vec3 centre = (lo + hi) * 0.5f;
    centre.x = std::round(centre.x / step) * step;
    centre.y = std::round(centre.y / step) * step;
    centre.z = std::round(centre.z / step) * step;

    const float half = side * 0.5f;
    const float depth = 200.0f;  // tall buildings between the light and the ground still cast
    return Mat4::orthographic(centre.x - half, centre.x + half, centre.y - half, centre.y + half, centre.z - depth,
                              centre.z + depth) *
        lightView;
}

}  // namespace miasto
