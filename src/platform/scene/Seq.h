// Timed sequences as C++20 coroutines. A sequence runs its first step inside the call that
// creates it; each co_await hands it back to the scene's scheduler until its wait has passed:
//
//   Seq Wygrales() { Show(); co_await WaitSeconds{3}; Hide(); }
//   ... startCoroutine(Wygrales());
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

#include "platform/scene/Handle.h"

namespace miasto {

enum class WaitKind { None, Seconds, NextFrame, FixedStep, EndOfFrame };

class Seq {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double seconds = 0;
        std::exception_ptr error;
        Seq get_return_object() { return Seq(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Seq() = default;
    explicit Seq(Handle h) : m_h(h) {}
    Seq(Seq&& o) noexcept : m_h(std::exchange(o.m_h, nullptr)) {}
    Seq& operator=(Seq&& o) noexcept {
        if (this != &o) {
            reset();
            m_h = std::exchange(o.m_h, nullptr);
        }
        return *this;
    }
    Seq(const Seq&) = delete;
    ~Seq() { reset(); }
    Handle release() { return std::exchange(m_h, nullptr); }
    bool done() const { return !m_h || m_h.done(); }

private:
    void reset() {
        if (m_h) m_h.destroy();
        m_h = nullptr;
    }
    Handle m_h;
};

namespace detail {
struct SeqWait {
    WaitKind kind;
    double seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Seq::Handle h) const noexcept {
        h.promise().wait = kind;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits s seconds of game time; resumes at the first frame start at least s later (0 s: next frame).
struct WaitSeconds : detail::SeqWait {
    explicit WaitSeconds(double s) : SeqWait{WaitKind::Seconds, s} {}
};
struct NextFrame : detail::SeqWait {
    NextFrame() : SeqWait{WaitKind::NextFrame, 0} {}
};
struct NextFixedStep : detail::SeqWait {
    NextFixedStep() : SeqWait{WaitKind::FixedStep, 0} {}
};
struct WaitEndOfFrame : detail::SeqWait {
    WaitEndOfFrame() : SeqWait{WaitKind::EndOfFrame, 0} {}
};

}  // namespace miasto
