// Which pairs of the 32 layers collide. Symmetric; every pair collides by default.
#pragma once

#include <array>
#include <cstdint>

namespace miasto {

class LayerMatrix {
public:
    LayerMatrix() { m_rows.fill(0xffffffffu); }

    // From rows where bit b of row a says a meets b; a pair meets when both rows agree.
    static LayerMatrix fromRows(const uint32_t (&rows)[32]);

    void set(int a, int b, bool collide);
    bool collides(int a, int b) const;
    // Bit b of row a: whether layers a and b collide.
    uint32_t row(int layer) const;
    // True when some layer in maskA collides with some layer in maskB.
    bool anyCollide(uint32_t maskA, uint32_t maskB) const;
    bool operator==(const LayerMatrix&) const = default;

private:
    std::array<uint32_t, 32> m_rows;
};

}  // namespace miasto
