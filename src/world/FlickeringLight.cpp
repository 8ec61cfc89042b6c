/*
 * Start finds the lamp's parts and sets off an endless coroutine that waits a random time, toggles
 * the light and hands the renderer the matching materials.
 */
#include "world/FlickeringLight.h"

#include "platform/core/Random.h"
#include "platform/render/components/Light.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/scene/Services.h"

namespace miasto {

void FlickeringLight::start() {
    light = gameObject().getComponentInChildren<Light>();
    // The coroutine waits before it touches the materials, which are fetched just below.
    if (light) startCoroutine(Flicker());
    meshRenderer = getComponent<MeshRenderer>();
    materials = meshRenderer->materials;
}

Seq FlickeringLight::Flicker() {
    for (;;) {
        co_await WaitSeconds{services().random->range(minWaitTime, maxWaitTime)};
        light->setEnabled(!light->enabled());
        materials.at(materialIdx) = light->enabled() ? onMaterial : offMaterial;
        meshRenderer->materials = materials;
    }
}

}  // namespace miasto
