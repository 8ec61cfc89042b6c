// Registers the drawing components (Renderer, MeshRenderer, SpriteRenderer, LineRenderer, Camera,
// Light, ParticleSystem, RenderSettings). They are plain data, so headless runs register them too.
#pragma once

namespace miasto {
void registerRenderTypes();
}
