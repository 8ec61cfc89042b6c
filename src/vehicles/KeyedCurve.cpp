/*
 * Keeps keys in time order and evaluates between them; Evaluate finds its segment by binary
 * search, so code that edits keys directly must keep them sorted.
 */
#include "vehicles/KeyedCurve.h"

#include <algorithm>
#include <utility>

namespace miasto {

KeyedCurve::KeyedCurve(std::vector<CurveKey> k) : keys(std::move(k)) {
    // Stable, so keys sharing a time keep the order given.
    std::stable_sort(keys.begin(), keys.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

KeyedCurve KeyedCurve::linear(float t0, float v0, float t1, float v1) {
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return KeyedCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

float KeyedCurve::Evaluate(float t) const {
    if (keys.empty()) return 0;
    if (!(t > keys.front().time)) return keys.front().value;  // NaN reads as the first key
    if (t >= keys.back().time) return keys.back().value;
    const auto next =
        std::upper_bound(keys.begin(), keys.end(), t, [](float x, const CurveKey& k) { return x < k.time; });
    const CurveKey& a = *(next - 1);
    const CurveKey& b = *next;
    const float span = b.time - a.time;
    if (span <= 0) return b.value;
    const float s = (t - a.time) / span, s2 = s * s, s3 = s2 * s;
    // Tangents are slopes over time, so span scales them to s. For linear(0, 0, 2, 10) at t = 0.5,
    // s is 0.25 and 1.40625 + 1.5625 - 0.46875 gives 2.5.
    return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * span * a.outTangent + (-2 * s3 + 3 * s2) * b.value +
        (s3 - s2) * span * b.inTangent;
}

}  // namespace miasto
