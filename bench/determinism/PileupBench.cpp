// The pile-up the determinism test pins, played headless to its end (360 frames): the cost of a
// whole run against the tower's size. The counter "pinned" is 1 when the pinned-size run gives
// the hash the test pins.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "determinism/PileupScene.h"

namespace {

namespace det = miasto::determinism;

void PileupRun(benchmark::State& state) {
    const int crates = static_cast<int>(state.range(0));
    std::string dump;
    for (auto _ : state) {
        dump = det::runPileup(crates);
        benchmark::DoNotOptimize(dump.data());
    }
    state.counters["frames"] = 360;
    if (crates == det::kPinnedCrates) {
        std::ifstream in(std::string(MIASTO_SOURCE_DIR) + "/tests/scenes/determinism/pinned-hash.txt");
        std::string pinned;
        in >> pinned;
        state.counters["pinned"] = det::hex(det::stateHash(dump)) == pinned ? 1 : 0;
    }
}
BENCHMARK(PileupRun)->Arg(det::kPinnedCrates)->Arg(96)->Unit(benchmark::kMillisecond);

}  // namespace
