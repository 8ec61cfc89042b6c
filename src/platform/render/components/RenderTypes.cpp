/*
 * Enters the drawing components in the shared type registry, each under the name given here, with
 * RenderComponent as the base of the three renderers.
 */
#include "platform/render/components/RenderTypes.h"

#include "platform/render/components/Camera.h"
#include "platform/render/components/Light.h"
#include "platform/render/components/LineRenderer.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/render/components/ParticleSystem.h"
#include "platform/render/components/RenderSettings.h"
#include "platform/render/components/SpriteRenderer.h"
#include "platform/scene/ReflectionImpl.h"

namespace miasto {

void registerRenderTypes() {
    auto& t = TypeRegistry::instance();
    // The base has a pure virtual rendererKind, so this entry names a family of types and never an
    // object of its own.
    t.add<RenderComponent>("Renderer");
    t.add<MeshRenderer, RenderComponent>("MeshRenderer");
    t.add<SpriteRenderer, RenderComponent>("SpriteRenderer");
    t.add<LineRenderer, RenderComponent>("LineRenderer");
    t.add<Camera>("Camera");
    t.add<Light>("Light");
    t.add<ParticleSystem>("ParticleSystem");
    t.add<RenderSettings>("RenderSettings");
}

}  // namespace miasto
