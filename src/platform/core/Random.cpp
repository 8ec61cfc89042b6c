#include "platform/core/Random.h"

namespace miasto {

int Random::range(int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(m_engine);
}

float Random::range(float min, float max) {
    if (max < min) std::swap(min, max);
    // 24 bits of the draw map evenly onto [0, 1] with both ends reachable.
    uint64_t bits = m_engine() >> 40;
    float t = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
    return min + (max - min) * t;
}

Random& Random::global() {
    static Random r;
    return r;
}

}  // namespace miasto
