// A curve through keys: cubic Hermite between neighbouring keys by their tangents, the end values
// held outside the keys. Scene files write it as a list of keys, [time, value] (flat tangents) or
// [time, value, inTangent, outTangent].
#pragma once

#include <vector>

namespace miasto {

struct CurveKey {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope arriving at the key
    float outTangent = 0;  // slope leaving it
    bool operator==(const CurveKey&) const = default;
};

class KeyedCurve {
public:
    std::vector<CurveKey> keys;  // by time

    KeyedCurve() = default;
    explicit KeyedCurve(std::vector<CurveKey> k);
    // A straight line between two keys.
    static KeyedCurve linear(float t0, float v0, float t1, float v1);

    float Evaluate(float t) const;  // 0 for a curve without keys
    bool operator==(const KeyedCurve&) const = default;
};

}  // namespace miasto
