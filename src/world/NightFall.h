// The night over the city: after `startAfter` seconds of game time the sun, the ambient light and
// the sky darken over `duration` seconds, and halfway through every lamp under `lamps` lights up.
// A startAfter of 0 with no duration starts the city at night.
#pragma once

#include "platform/render/components/Light.h"
#include "platform/render/components/RenderSettings.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class NightFall : public Component {
public:
    Ref<Light> sun;
    Ref<RenderSettings> settings;
    Ref<GameObject> lamps;  // the lights under it switch on at dusk
    float startAfter = 20;  // seconds after the scene starts
    float duration = 8;     // seconds from day to night
    float nightSunIntensity = 0.08f;
    float nightAmbientIntensity = 0.12f;
    Color nightSky{0.03f, 0.04f, 0.09f, 1};
    float progress = 0;  // 0 day .. 1 night
    bool lampsOn = false;

    void start() override;
    void update() override;

    static void reflect(Reflector<NightFall>& r) {
        r.field(FIELD(sun))
            .field(FIELD(settings))
            .field(FIELD(lamps))
            .field(FIELD(startAfter))
            .field(FIELD(duration))
            .field(FIELD(nightSunIntensity))
            .field(FIELD(nightAmbientIntensity))
            .field(FIELD(nightSky))
            .field(FIELD(progress))
            .field(FIELD(lampsOn));
    }

private:
    void apply();
    double m_startTime = 0;
    float m_daySun = 1, m_dayAmbient = 0.55f;
    Color m_daySky;
};

}  // namespace miasto
