// Effect: plays a sound once through the sound manager where the feedback plays; the volume
// scales with the intensity.
#pragma once

#include <string>

#include "platform/framework/Feedback.h"

namespace miasto {

class FeedbackSound : public Feedback {
public:
    std::string Sfx;   // clip name
    float Volume = 1;  // 0..1, times the intensity

    void Play(Vec3 position, float intensity) override;

    static void reflect(Reflector<FeedbackSound>& r) { r.field(FIELD(Sfx)).field(FIELD(Volume)); }
};

}  // namespace miasto
