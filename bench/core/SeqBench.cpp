// Timed sequences: the scheduler resuming sequences that wait one frame, against a bare loop of
// C++20 coroutine resumes doing the same work; and the per-frame cost of sequences that sleep.
#include <benchmark/benchmark.h>

#include <coroutine>
#include <exception>
#include <memory>
#include <vector>

#include "BenchTypes.h"
#include "platform/scene/Scene.h"

namespace miasto::bench {
namespace {

void perSequence(benchmark::State& state, size_t n) {
    state.counters["per_seq"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The least a coroutine can be: its first step runs at once, like a sequence's, then it suspends.
struct BareTask {
    struct promise_type {
        BareTask get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    std::coroutine_handle<promise_type> h;
};

struct BareOwner {
    int count = 0;
    BareTask everyFrame() {
        for (;;) {
            ++count;
            co_await std::suspend_always{};
        }
    }
};

void BM_BareCoroutineResume(benchmark::State& state) {
    const auto n = static_cast<size_t>(state.range(0));
    std::vector<std::unique_ptr<BareOwner>> owners;
    std::vector<std::coroutine_handle<>> handles;
    for (size_t i = 0; i < n; ++i) {
        owners.push_back(std::make_unique<BareOwner>());
        handles.push_back(owners.back()->everyFrame().h);
    }
    for (auto _ : state) {
        for (auto h : handles) h.resume();
        benchmark::ClobberMemory();
    }
    for (auto h : handles) h.destroy();
    perSequence(state, n);
}

// A scene of owners, each running one sequence; `active` wait a frame at a time, `sleeping` wait
// 1000 s. Frames advance the clock by a microsecond so the sleepers stay asleep however many
// iterations the library runs; the counts are checked afterwards.
void BM_SeqScheduler(benchmark::State& state) {
    const auto active = static_cast<size_t>(state.range(0));
    const auto sleeping = static_cast<size_t>(state.range(1));
    Time time;
    Scene scene("BenchSeqs", Services{}, &time);
    std::vector<BenchSeqOwner*> owners;
    for (size_t i = 0; i < active + sleeping; ++i)
        owners.push_back(scene.createObject("Owner" + std::to_string(i))->addComponent<BenchSeqOwner>());
    scene.begin();
    scene.runPendingStarts();
    for (size_t i = 0; i < owners.size(); ++i)
        owners[i]->startCoroutine(i < active ? owners[i]->everyFrame() : owners[i]->sleep(1000));
    double now = 0;
    uint64_t frame = 0;
    for (auto _ : state) {
        now += 1e-6;
        scene.sequences().resumeFrameStart(now, ++frame);
        benchmark::ClobberMemory();
    }
    for (size_t i = 0; i < owners.size(); ++i) {
        int expected = i < active ? static_cast<int>(frame) + 1 : 1;
        if (owners[i]->count != expected) {
            state.SkipWithError("a sequence resumed the wrong number of times");
            break;
        }
    }
    perSequence(state, active ? active : sleeping);
}

BENCHMARK(BM_BareCoroutineResume)->Arg(1000)->Arg(10000);
BENCHMARK(BM_SeqScheduler)->Args({1000, 0})->Args({10000, 0})->Args({1000, 10000})->Args({0, 10000})->Args({0, 100000});

}  // namespace
}  // namespace miasto::bench
