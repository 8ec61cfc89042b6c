#include "platform/engine/FrameClock.h"

#include <algorithm>

namespace miasto {

std::optional<float> RealClock::next() {
    const auto now = std::chrono::steady_clock::now();
    const float gap = std::chrono::duration<float>(now - m_last).count();
    m_last = now;
    // A clock that did not move (a coarse timer) still advances the game by a smooth frame.
    if (gap <= 0) return 1.0f / 60.0f;
    return std::min(gap, m_max);
}

std::optional<float> RecordedClock::next() {
    if (m_next >= m_times.size()) return std::nullopt;
    return m_times[m_next++];
}

}  // namespace miasto
