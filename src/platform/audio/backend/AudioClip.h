// A sound held in memory: mono float samples at the clip's own rate.
#pragma once

#include <string>
#include <vector>

namespace miasto {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;      // samples per second
    std::vector<float> samples;  // mono, in [-1, 1]
    bool seamless = false;       // made to loop: the end runs on into the start without a click

    float duration() const { return sampleRate > 0 ? float(samples.size()) / float(sampleRate) : 0.0f; }
};

}  // namespace miasto
