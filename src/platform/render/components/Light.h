// A light at its object: directional lights shine along the object's forward (+z), point lights
// in every direction up to range, spots in a cone of spotAngle along forward. The component's
// enabled flag switches it; intensity and colour are kept exactly as written (a negative
// intensity darkens).
#pragma once

#include "platform/render/components/RenderEnums.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class Light : public Component {
public:
    LightType lightType = LightType::Point;  // not "type": scene files use that key for the component's own type
    Color color = Color::white();
    float intensity = 1;
    float range = 10;         // world units, point and spot
    float spotAngle = 30;     // full cone angle, degrees
    bool castShadows = true;  // the first directional light with shadows gets the shadow map

    static void reflect(Reflector<Light>& r) {
        r.field(FIELD(lightType))
            .field(FIELD(color))
            .field(FIELD(intensity))
            .field(FIELD(range))
            .field(FIELD(spotAngle))
            .field(FIELD(castShadows));
    }
};

}  // namespace miasto
