#include "platform/render/LineRibbon.h"

namespace miasto {

namespace {

// Half-width offset at one point: across the strip's direction and the line of sight.
Vec3 sideAt(const std::vector<Vec3>& points, size_t i, Vec3 cameraPosition, float halfWidth) {
    const size_t last = points.size() - 1;
    Vec3 tangent = (points[i < last ? i + 1 : i] - points[i > 0 ? i - 1 : i]).normalized();
    Vec3 side = Vec3::cross(tangent, (cameraPosition - points[i]).normalized()).normalized();
    if (side.sqrLength() == 0) {
        // Looking straight along the strip: any direction across it will do.
        side = Vec3::cross(tangent, std::abs(tangent.y) < 0.9f ? Vec3::up() : Vec3::right()).normalized();
    }
    return side * halfWidth;
}

}  // namespace

void appendRibbon(const LineStrip& strip, Vec3 cameraPosition, std::vector<RibbonVertex>& out) {
    const std::vector<Vec3>& p = strip.points;
    if (p.size() < 2) return;
    const float startHalf = std::abs(strip.width) * 0.5f;
    const float endHalf = strip.endWidth < 0 ? startHalf : strip.endWidth * 0.5f;
    // The width runs from start to end by share of the strip's length.
    std::vector<float> along(p.size(), 0.0f);
    for (size_t i = 1; i < p.size(); ++i) along[i] = along[i - 1] + (p[i] - p[i - 1]).length();
    const float length = along.back();
    auto halfAt = [&](size_t i) {
        return length > 0 ? startHalf + (endHalf - startHalf) * along[i] / length : startHalf;
    };
    Vec3 previous = sideAt(p, 0, cameraPosition, halfAt(0));
    for (size_t i = 1; i < p.size(); ++i) {
        Vec3 side = sideAt(p, i, cameraPosition, halfAt(i));
        RibbonVertex a{p[i - 1] - previous, strip.color}, b{p[i - 1] + previous, strip.color};
        RibbonVertex c{p[i] + side, strip.color}, d{p[i] - side, strip.color};
        out.insert(out.end(), {a, b, c, a, c, d});
        previous = side;
    }
}

}  // namespace miasto
