// The look of a scene's world: ambient light from sky and ground, distance fog (in the active
// camera's clear colour) and the darkened screen corners. The first live one in scene order counts;
// a scene without one gets these defaults.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class RenderSettings : public Component {
public:
    Color ambientSky{0.60f, 0.66f, 0.75f, 1};
    Color ambientGround{0.30f, 0.27f, 0.24f, 1};
    float ambientIntensity = 0.55f;
    bool fog = true;
    float fogStart = 60;  // world units from the camera
    float fogEnd = 220;
    float vignette = 0.25f;  // 0 none .. 1 strong

    static void reflect(Reflector<RenderSettings>& r) {
        r.field(FIELD(ambientSky))
            .field(FIELD(ambientGround))
            .field(FIELD(ambientIntensity))
            .field(FIELD(fog))
            .field(FIELD(fogStart))
            .field(FIELD(fogEnd))
            .field(FIELD(vignette));
    }
};

}  // namespace miasto
