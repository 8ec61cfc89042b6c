#include "platform/window/QualityLadder.h"

#include <spdlog/fmt/fmt.h>

#include <algorithm>

namespace miasto {

std::string QualityStep::describe() const {
    const std::string shadowText = shadows ? fmt::format("shadows {} px", shadowMapSize) : "shadows off";
    return fmt::format("3D at {:.0f}% of the window, {}", renderScale * 100, shadowText);
}

// First the shadow map shrinks, then the 3D resolution while shadows (dear per pixel) stay; then
// the shadows go and the resolution comes back, and only a very slow machine loses it again.
// Stretching a smaller picture has a cost of its own, so it pays only where pixels are dear.
QualityLadder::QualityLadder()
    : QualityLadder({{true, 1024, 1.0f},
                     {true, 512, 1.0f},
                     {true, 512, 0.75f},
                     {true, 512, 0.6f},
                     {false, 512, 1.0f},
                     {false, 512, 0.7f},
                     {false, 512, 0.5f}}) {}

QualityLadder::QualityLadder(std::vector<QualityStep> steps) : m_steps(std::move(steps)) {
    if (m_steps.empty()) m_steps.push_back({});
}

bool QualityLadder::frame(float seconds) {
    if (m_warmup > 0) {
        --m_warmup;
        return false;
    }
    m_sum += seconds;
    if (++m_frames < kWindow) return false;
    m_lastWindow = m_sum / float(m_frames);
    m_sum = 0;
    m_frames = 0;
    const int before = m_level;
    if (m_lastWindow > kSlow && m_level + 1 < levels()) {
        // A climb that could not hold: wait twice as long before the next one.
        if (m_climbed) m_calmNeeded = std::min(m_calmNeeded * 2, 64);
        ++m_level;
        m_climbed = false;
        m_calmWindows = 0;
    } else if (m_lastWindow < kSpare && m_level > 0) {
        if (++m_calmWindows >= m_calmNeeded) {
            --m_level;
            m_climbed = true;
            m_calmWindows = 0;
        }
    } else {
        m_calmWindows = 0;
    }
    if (m_level == before) return false;
    m_warmup = kWindow / 2;
    return true;
}

RendererSettings QualityLadder::apply(RendererSettings settings) const {
    const QualityStep& step = current();
    settings.shadows = step.shadows;
    settings.shadowMapSize = step.shadowMapSize;
    settings.renderScale = step.renderScale;
    return settings;
}

}  // namespace miasto
