/*
 * Clips the segment against the axis-aligned box around the cube's eight transformed corners,
 * widened by radius, so a rotated shape can report a crossing in its box's empty corners.
 */
#include "platform/render/OccluderFade.h"

#include <algorithm>
#include <cmath>

namespace miasto {

bool shapeCrossesSegment(const Mat4& world, Vec3 from, Vec3 to, float radius) {
    Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (int i = 0; i < 8; ++i) {
        const Vec4 c = world * Vec4{(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f, 1};
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
    }
    // Slabs: the part of the segment inside each widened pair of planes, intersected.
    const float a[3] = {from.x, from.y, from.z}, d[3] = {to.x - from.x, to.y - from.y, to.z - from.z};
    const float mn[3] = {lo.x - radius, lo.y - radius, lo.z - radius},
                mx[3] = {hi.x + radius, hi.y + radius, hi.z + radius};
    // Shares of the segment, 0 at from and 1 at to, so a box beyond either end does not count.
    float t0 = 0, t1 = 1;
    for (int k = 0; k < 3; ++k) {
        // Nearly parallel to these planes: dividing would blow up, so the start point alone
        // decides.
        if (std::abs(d[k]) < 1e-6f) {
            if (a[k] < mn[k] || a[k] > mx[k]) return false;
            continue;
        }
        // From x 0 to 10, a box over 4..5 with radius 0.7 gives 0.33 and 0.57.
        float ta = (mn[k] - a[k]) / d[k], tb = (mx[k] - a[k]) / d[k];
        // Travelling towards negative, the segment meets the upper plane first.
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    return true;
}

}  // namespace miasto
