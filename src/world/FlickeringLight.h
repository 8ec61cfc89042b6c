// A lamp that switches its light on and off at random intervals and swaps the lamp's glowing
// material for a dark one while it is off.
#pragma once

#include <string>
#include <vector>

#include "platform/render/components/Light.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/Seq.h"

namespace miasto {

class FlickeringLight : public Component {
public:
    Ref<Light> light;          // the first light on this object or its children, at start
    float minWaitTime = 0.1f;  // seconds between toggles, drawn from [min, max]
    float maxWaitTime = 0.5f;
    int materialIdx = 0;  // which of the renderer's materials is swapped
    std::string onMaterial, offMaterial;
    Ref<MeshRenderer> meshRenderer;      // this object's, at start
    std::vector<std::string> materials;  // the renderer's own list, written back after each swap

    void start() override;

    static void reflect(Reflector<FlickeringLight>& r) {
        r.field(FIELD(light))
            .field(FIELD(minWaitTime))
            .field(FIELD(maxWaitTime))
            .field(FIELD(materialIdx))
            .field(FIELD(onMaterial))
            .field(FIELD(offMaterial))
            .field(FIELD(meshRenderer))
            .field(FIELD(materials));
    }

private:
    Seq Flicker();
};

}  // namespace miasto
