#pragma once

#include <cstdint>

namespace miasto {

// A set of layers (0..31); every layer by default. Scene files write it as a list of names or numbers.
struct LayerMask {
    uint32_t bits = 0xFFFFFFFFu;
    constexpr bool contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
    static constexpr LayerMask none() { return {0}; }
    static constexpr LayerMask all() { return {0xFFFFFFFFu}; }
    static constexpr LayerMask of(int layer) { return {1u << layer}; }
    constexpr bool operator==(const LayerMask&) const = default;
};

}  // namespace miasto
