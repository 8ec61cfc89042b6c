// Health bars over characters: each shown bar of the scene as two rectangles on the interface,
// at its object's point projected through the frame's camera; drawn under the interface.
#pragma once

#include <vector>

#include "platform/render/RenderList.h"
#include "platform/render/SceneInterface.h"

namespace miasto {

class Scene;

void collectHealthBars(const Scene& scene, const RenderCamera& camera, float aspect, std::vector<PaintCommand>& out);

}  // namespace miasto
