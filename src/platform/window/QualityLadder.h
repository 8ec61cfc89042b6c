// Picks how much the renderer draws from how long frames take: a slow machine steps down a
// ladder of cheaper settings (a smaller shadow map, a lower 3D resolution, no shadows) rather
// than running choppy, and climbs back when frames have time to spare. Plain logic, no GL.
#pragma once

#include <string>
#include <vector>

#include "platform/render/Renderer.h"

namespace miasto {

struct QualityStep {
    bool shadows = true;
    int shadowMapSize = 1024;
    float renderScale = 1;
    std::string describe() const;
};

class QualityLadder {
public:
    static constexpr int kWindow = 30;  // frames judged together
    static constexpr float kSlow =
        1.0f / 57.0f;  // a window slower than this on average steps down (vsync's jitter stays under it)
    static constexpr float kSpare = 0.7f / 60.0f;  // one this fast steps up, after a calm spell

    QualityLadder();
    explicit QualityLadder(std::vector<QualityStep> steps);

    // One frame's full time, swap included. True when the level changed with this frame.
    bool frame(float seconds);
    int level() const { return m_level; }
    int levels() const { return int(m_steps.size()); }
    const QualityStep& current() const { return m_steps[size_t(m_level)]; }
    float lastWindowSeconds() const { return m_lastWindow; }  // mean frame time of the last judged window
    RendererSettings apply(RendererSettings settings) const;  // the current step on top of these

private:
    std::vector<QualityStep> m_steps;
    int m_level = 0;
    int m_frames = 0;
    int m_warmup = kWindow;  // frames ignored at the start and after a change: caches refill
    float m_sum = 0;
    float m_lastWindow = 0;
    int m_calmWindows = 0;
    int m_calmNeeded = 4;    // doubles each time a climb had to be taken back
    bool m_climbed = false;  // the last change was a climb
};

}  // namespace miasto
