// Where each frame's time comes from: a fixed step for headless runs, the real time that passed
// for the window, or the times a recorded session took, frame by frame, for its replay.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <vector>

namespace miasto {

class FrameClock {
public:
    virtual ~FrameClock() = default;
    // The next frame's time in seconds; none once the clock has no more frames (a replay's end).
    virtual std::optional<float> next() = 0;
    // True for a clock that runs out on its own: the run then ends with it.
    virtual bool bounded() const { return false; }
};

class FixedClock : public FrameClock {
public:
    explicit FixedClock(float dt = 1.0f / 60.0f) : m_dt(dt) {}
    std::optional<float> next() override { return m_dt; }

private:
    float m_dt;
};

// Real elapsed time since the last frame. A longer gap (a dragged window, a breakpoint) counts as
// maxFrameTime; the first frame counts from the clock's construction.
class RealClock : public FrameClock {
public:
    explicit RealClock(float maxFrameTime = 0.1f) : m_max(maxFrameTime), m_last(std::chrono::steady_clock::now()) {}
    std::optional<float> next() override;

private:
    float m_max;
    std::chrono::steady_clock::time_point m_last;
};

// The frame times of a recorded session, in order.
class RecordedClock : public FrameClock {
public:
    explicit RecordedClock(std::vector<float> times) : m_times(std::move(times)) {}
    std::optional<float> next() override;
    bool bounded() const override { return true; }

private:
    std::vector<float> m_times;
    size_t m_next = 0;
};

}  // namespace miasto
