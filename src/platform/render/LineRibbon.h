// Line strips become flat ribbons that turn to face the camera: core-profile GL has no wide
// lines, and a ribbon keeps its width in world units as the camera moves.
#pragma once

#include <vector>

#include "platform/render/RenderList.h"

namespace miasto {

struct RibbonVertex {
    Vec3 position;
    Color color;
};

// Appends two triangles per segment (six vertices); strips of fewer than two points add none.
void appendRibbon(const LineStrip& strip, Vec3 cameraPosition, std::vector<RibbonVertex>& out);

}  // namespace miasto
