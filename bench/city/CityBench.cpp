// The whole city as a player runs it: frames per second of MiastoBeta at 1280 x 720 in a window
// (logic, physics, drawing and the interface), and the same frames headless (logic and physics
// alone, one core's budget for the game beside the drawing).
//
// Under software GL: `taskset -c 0,1 bench_city` for two cores, plain `bench_city` for all.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>

#include "CityEngine.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/window/WindowedRunner.h"
#include "registry/AllComponents.h"

using namespace miasto;

namespace {

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void walkInCircles(Engine& e, int frame) {
    // Keep the player moving so the camera and the shadows follow something.
    e.input().setAxis("Horizontal", (frame / 120) % 2 ? 1.0f : -1.0f);
    e.input().setAxis("Vertical", (frame / 60) % 2 ? 0.6f : -0.6f);
}

std::unique_ptr<WindowedRunner> cityWindow(Engine& engine, bool adaptive) {
    WindowedOptions options;
    options.window.vsync = false;
    options.window.highDpi = false;
    options.window.resizable = false;
    options.sound = false;
    options.adaptiveQuality = adaptive;
    return std::make_unique<WindowedRunner>(engine, options);
}

void measureFrames(benchmark::State& state, Engine& engine, WindowedRunner& runner, int& frame) {
    const double cpuBefore = processCpuSeconds();
    for (auto _ : state) {
        walkInCircles(engine, frame++);
        runner.step();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // All threads' time, the rasteriser's included: steadier than wall time when others load the machine.
    state.counters["cpu_ms"] =
        (processCpuSeconds() - cpuBefore) * 1000.0 / double(std::max<int64_t>(state.iterations(), 1));
}

// Fixed quality: full resolution, with or without shadows; kept:0 draws every shadow afresh each
// frame instead of keeping the still shapes' ones.
void BM_CityWindowed(benchmark::State& state) {
    const bool shadows = state.range(0) != 0;
    const bool kept = state.range(1) != 0;
    auto engine = bench::startCity();
    auto runner = cityWindow(*engine, false);
    if (!runner->open()) {
        state.SkipWithError(runner->error().c_str());
        return;
    }
    RendererSettings settings;
    settings.shadows = shadows;
    settings.keepStillShadows = kept;
    runner->renderer().setSettings(settings);
    int frame = 0;
    for (int i = 0; i < 30; ++i) runner->step();  // warm the shader and mesh caches
    measureFrames(state, *engine, *runner, frame);
}
BENCHMARK(BM_CityWindowed)
    ->ArgNames({"shadows", "kept"})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->UseRealTime();

// As a player gets it: the runner steps quality down (and back up) from the frame times it sees.
// It settles first; the step it ends on is reported with the frame rate.
void BM_CityWindowedAdaptive(benchmark::State& state) {
    auto engine = bench::startCity();
    auto runner = cityWindow(*engine, true);
    if (!runner->open()) {
        state.SkipWithError(runner->error().c_str());
        return;
    }
    int frame = 0;
    const auto settle = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    while (std::chrono::steady_clock::now() < settle) {
        walkInCircles(*engine, frame++);
        runner->step();
    }
    const int settledAt = runner->quality().level();
    measureFrames(state, *engine, *runner, frame);
    state.counters["step"] = settledAt;
    state.counters["step_end"] = runner->quality().level();
    state.counters["scale"] = runner->renderer().settings().renderScale;
    state.counters["shadows"] = runner->renderer().settings().shadows ? 1 : 0;
}
BENCHMARK(BM_CityWindowedAdaptive)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

void BM_CityHeadless(benchmark::State& state) {
    auto engine = bench::startCity();
    int frame = 0;
    for (auto _ : state) {
        walkInCircles(*engine, frame++);
        engine->frame(1.0f / 60.0f);
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CityHeadless)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
