// A light whose intensity and colour follow a wave over game time (sine, triangle, square, the two
// saws) or noise. The results are applied as they come: a negative wave darkens.
#pragma once

#include <array>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

enum class enColorchannels { all = 0, red = 1, blue = 2, green = 3 };
inline auto enumNames(enColorchannels) { return std::array{"all", "red", "blue", "green"}; }
inline void enumKeepsNumbers(enColorchannels) {}  // any other value works the blue channel

enum class enWaveFunctions { sinus = 0, triangle = 1, square = 2, sawtooth = 3, inverted_saw = 4, noise = 5 };
inline auto enumNames(enWaveFunctions) {
    return std::array{"sinus", "triangle", "square", "sawtooth", "inverted_saw", "noise"};
}
inline void enumKeepsNumbers(enWaveFunctions) {}  // any other value holds the wave at 1

class FlickeringLightsDimer : public Component {
public:
    enColorchannels colorChannel = enColorchannels::all;
    enWaveFunctions waveFunction = enWaveFunctions::sinus;
    float offset = 0;
    float amplitude = 1;
    float phase = 0;         // seconds
    float frequency = 0.5f;  // cycles per second
    bool affectsIntensity = true;
    Color originalColor = Color::white();  // the light's, at start
    float originalIntensity = 1;

    void start() override;
    void update() override;
    // y × amplitude + offset at the present game time.
    float EvalWave();

    static void reflect(Reflector<FlickeringLightsDimer>& r) {
        r.field(FIELD(colorChannel))
            .field(FIELD(waveFunction))
            .field(FIELD(offset))
            .field(FIELD(amplitude))
            .field(FIELD(phase))
            .field(FIELD(frequency))
            .field(FIELD(affectsIntensity))
            .field(FIELD(originalColor))
            .field(FIELD(originalIntensity));
    }
};

}  // namespace miasto
