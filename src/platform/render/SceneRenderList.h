// Reads a scene's drawing components into a RenderList: the active camera's view, the lights,
// meshes, sprites, lines and particles of live objects, in scene order. Plain data out, no GL,
// so it is the same with or without a window. A scene with no live light gets a default sun,
// so that an unlit scene still reads.
#pragma once

#include "platform/render/RenderList.h"
#include "platform/render/components/MaterialLibrary.h"

namespace miasto {

class Scene;

void buildRenderList(const Scene& scene, const MaterialLibrary& materials, RenderList& out);

// With more lights than the renderer takes: the directional ones, then the point and spot lights
// nearest where the camera looks at the ground (a street of lamps lights the part on screen).
void keepNearestLights(RenderList& list);

// The light a scene without lights is drawn with.
RenderLight defaultSun();

}  // namespace miasto
