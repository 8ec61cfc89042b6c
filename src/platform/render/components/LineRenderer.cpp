/*
 * Edits a line's points with bounds checks and gives them in world space.
 */
#include "platform/render/components/LineRenderer.h"

#include <algorithm>

#include "platform/scene/Transform.h"

namespace miasto {

// A negative count becomes 0, as the cast to size_t would otherwise ask for a huge vector.
void LineRenderer::setPositionCount(int count) { positions.resize(size_t(std::max(count, 0))); }

void LineRenderer::setPosition(int index, Vec3 position) {
    if (index >= 0 && index < positionCount()) positions[size_t(index)] = position;
}

Vec3 LineRenderer::getPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions[size_t(index)] : Vec3::zero();
}

std::vector<Vec3> LineRenderer::worldPositions() const {
    // World-space points skip the object's transform.
    if (useWorldSpace) return positions;
    std::vector<Vec3> out;
    out.reserve(positions.size());
    for (Vec3 p : positions) out.push_back(transform().transformPoint(p));
    return out;
}

}  // namespace miasto
