// A crackling light: on in most frames, off in a random few.
#pragma once

#include "platform/render/components/Light.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class FlickeringLights : public Component {
public:
    Ref<Light> flashingLight;
    float randomNumber = 0;  // the last draw
    float speed = 0.95f;     // the chance of being on in a frame

    void start() override;
    void update() override;

    static void reflect(Reflector<FlickeringLights>& r) {
        r.field(FIELD(flashingLight)).field(FIELD(randomNumber)).field(FIELD(speed));
    }
};

}  // namespace miasto
