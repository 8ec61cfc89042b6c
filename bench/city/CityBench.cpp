// The whole city as a player runs it: frames per second of MiastoBeta at 1280 x 720 in a window
// (logic, physics, drawing and the interface), and the same frames headless (logic and physics
// alone, one core's budget for the game beside the drawing).
//
// Under software GL: `taskset -c 0,1 bench_city` for two cores, plain `bench_city` for all.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/render/WindowedRunner.h"
#include "registry/AllComponents.h"

using namespace miasto;

namespace {

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

std::unique_ptr<Engine> cityEngine() {
    registerAllComponents();
    logging::setConsoleEnabled(false);
    EngineOptions o;
    o.scenesDir = std::string(MIASTO_SOURCE_DIR) + "/scenes";
    o.profilePath = ":memory:";
    auto e = std::make_unique<Engine>(o);
    e->start("MiastoBeta");
    return e;
}

void walkInCircles(Engine& e, int frame) {
    // Keep the player moving so the camera and the shadows follow something.
    e.input().setAxis("Horizontal", (frame / 120) % 2 ? 1.0f : -1.0f);
    e.input().setAxis("Vertical", (frame / 60) % 2 ? 0.6f : -0.6f);
}

void BM_CityWindowed(benchmark::State& state) {
    const bool shadows = state.range(0) != 0;
    auto engine = cityEngine();
    WindowedOptions options;
    options.window.vsync = false;
    options.window.highDpi = false;
    options.window.resizable = false;
    options.sound = false;
    options.adaptiveQuality = false;
    WindowedRunner runner(*engine, options);
    if (!runner.open()) {
        state.SkipWithError(runner.error().c_str());
        return;
    }
    RendererSettings settings;
    settings.shadows = shadows;
    runner.renderer().setSettings(settings);
    int frame = 0;
    for (int i = 0; i < 30; ++i) runner.step();  // warm the shader and mesh caches
    const double cpuBefore = processCpuSeconds();
    for (auto _ : state) {
        walkInCircles(*engine, frame++);
        runner.step();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // All threads' time, the rasteriser's included: steadier than wall time when others load the machine.
    state.counters["cpu_ms"] = (processCpuSeconds() - cpuBefore) * 1000.0 / double(std::max<int64_t>(state.iterations(), 1));
}
BENCHMARK(BM_CityWindowed)->ArgName("shadows")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

void BM_CityHeadless(benchmark::State& state) {
    auto engine = cityEngine();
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
