/*
 * Start stores the light's own intensity and colour, and update multiplies those by the wave
 * instead of the current values, so the scaling does not build up from frame to frame.
 */
#include "world/FlickeringLightsDimer.h"

#include <cmath>

#include "platform/core/Random.h"
#include "platform/render/components/Light.h"
#include "platform/scene/MissingReference.h"
#include "platform/scene/Services.h"
#include "platform/scene/Time.h"

namespace miasto {

namespace {
Light& ownLight(const Component& c) {
    Light* l = c.getComponent<Light>();
    if (!l) throw MissingReference("FlickeringLightsDimer needs a Light on its own object");
    return *l;
}
}  // namespace

void FlickeringLightsDimer::start() {
    Light& l = ownLight(*this);
    originalColor = l.color;
    originalIntensity = l.intensity;
}

float FlickeringLightsDimer::EvalWave() {
    // floor, not truncation, so a negative phase still lands in [0, 1).
    double v = (time().time + phase) * frequency;
    // With frequency 0.5 and phase 0, a time of 3 s gives v = 1.5 and x = 0.5.
    float x = float(v - std::floor(v));
    float y;
    switch (waveFunction) {
        case enWaveFunctions::sinus: y = std::sin(2 * kPi * x); break;
        // Climbs from -1 at x = 0 to 1 at x = 0.5 and falls back: x = 0.75 gives 3 - 3 = 0.
        case enWaveFunctions::triangle: y = x < 0.5f ? 4 * x - 1 : 3 - 4 * x; break;
        case enWaveFunctions::square: y = x < 0.5f ? 1.0f : -1.0f; break;
        case enWaveFunctions::sawtooth: y = x; break;
        case enWaveFunctions::inverted_saw: y = 1 - x; break;
        case enWaveFunctions::noise: y = 1 - 2 * services().random->value(); break;
        default: y = 1; break;
    }
    return y * amplitude + offset;
}

void FlickeringLightsDimer::update() {
    Light& l = ownLight(*this);
    if (affectsIntensity) l.intensity = originalIntensity * EvalWave();
    // Evaluated a second time: under noise this is a new draw, so colour and intensity vary
    // separately.
    float w = EvalWave();
    switch (colorChannel) {
        case enColorchannels::all:
            l.color = {originalColor.r * w, originalColor.g * w, originalColor.b * w, originalColor.a * w};
            break;
        case enColorchannels::red: l.color.r = originalColor.r * w; break;
        case enColorchannels::green: l.color.g = originalColor.g * w; break;
        default: l.color.b = originalColor.b * w; break;
    }
}

}  // namespace miasto
