// One seeded generator for every random number the game draws, so a headless run with a given
// seed and script repeats step for step.
#pragma once

#include <cstdint>
#include <random>

namespace miasto {

class Random {
public:
    explicit Random(uint64_t seed = 1) : m_engine(seed) {}
    void seed(uint64_t s) { m_engine.seed(s); }
    // Integers in [min, max): the maximum is excluded; an empty range gives min.
    int range(int min, int max);
    // Floats in [min, max], both ends included.
    float range(float min, float max);
    float value() { return range(0.0f, 1.0f); }

    static Random& global();

private:
    std::mt19937_64 m_engine;
};

}  // namespace miasto
