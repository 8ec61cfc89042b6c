/*
 * Keeps a symmetric 32 by 32 table of layer pairs as one bit mask per layer: set writes both
 * halves of a pair, so collides and anyCollide need to read only one row.
 */
#include "platform/physics/LayerMatrix.h"

#include <bit>
#include "platform/core/Assert.h"

namespace miasto {

namespace {
bool inRange(int layer) { return layer >= 0 && layer < 32; }
}  // namespace

LayerMatrix LayerMatrix::fromRows(const uint32_t (&rows)[32]) {
    LayerMatrix m;
    for (int a = 0; a < 32; ++a)
        for (int b = 0; b < 32; ++b) m.set(a, b, ((rows[a] >> b) & 1u) && ((rows[b] >> a) & 1u));
    return m;
}

void LayerMatrix::set(int a, int b, bool collide) {
    MIASTO_ASSERT(inRange(a) && inRange(b), "layers are 0..31");
    if (collide) {
        m_rows[a] |= 1u << b;
        m_rows[b] |= 1u << a;
    } else {
        m_rows[a] &= ~(1u << b);
        m_rows[b] &= ~(1u << a);
    }
}

bool LayerMatrix::collides(int a, int b) const {
    MIASTO_ASSERT(inRange(a) && inRange(b), "layers are 0..31");
    return (m_rows[a] >> b) & 1u;
}

uint32_t LayerMatrix::row(int layer) const {
    MIASTO_ASSERT(inRange(layer), "layers are 0..31");
    return m_rows[layer];
}

bool LayerMatrix::anyCollide(uint32_t maskA, uint32_t maskB) const {
    while (maskA) {
        const int a = std::countr_zero(maskA);
        if (m_rows[a] & maskB) return true;
        // Clears the lowest set bit, so the loop runs once per layer in maskA: 0b1100 visits
        // layers 2 and 3, and an empty mask gives false.
        maskA &= maskA - 1;
    }
    return false;
}

}  // namespace miasto
