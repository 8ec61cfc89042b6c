#pragma once

#include <cstdint>

namespace miasto {

// The frame clock. Inside physics steps and their notifications, delta() reads the fixed step.
struct Time {
    float deltaTime = 0;  // scaled frame delta, seconds
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;  // physics step, seconds
    float timeScale = 1;
    double time = 0;  // game time since start, seconds; not reset by scene loads
    double fixedTime = 0;
    uint64_t frameCount = 0;  // frames begun so far (the first frame is 0 while it runs)
    uint64_t fixedStepCount = 0;
    bool inFixedStep = false;
    float delta() const { return inFixedStep ? fixedDeltaTime : deltaTime; }
};

}  // namespace miasto
