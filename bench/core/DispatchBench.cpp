// Per-frame callback dispatch against a bare loop of virtual calls over heap objects doing the same
// work. The argument picks the types: 0 one type, 1 four types in turn, 2 four types shuffled.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "BenchScenes.h"
#include "BenchTypes.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TypeRegistry.h"

namespace miasto::bench {
namespace {

constexpr int kCount = 10000;

std::vector<int> typesFor(int pattern) {
    return pattern == 0 ? typeOrder(kCount, 1, false) : typeOrder(kCount, 4, pattern == 2);
}

void perComponent(benchmark::State& state, size_t n) {
    state.counters["per_comp"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

std::unique_ptr<BareBase> makeBare(int type) {
    switch (type) {
        case 0: return std::make_unique<BareTick<1>>();
        case 1: return std::make_unique<BareTick<2>>();
        case 2: return std::make_unique<BareTick<3>>();
        default: return std::make_unique<BareTick<4>>();
    }
}

struct TickScene {
    Time time;
    std::unique_ptr<Scene> scene;
    explicit TickScene(const std::vector<int>& types)
        : scene(std::make_unique<Scene>("BenchTicks", Services{}, &time)) {
        for (size_t i = 0; i < types.size(); ++i) {
            GameObject* o = scene->createObject("Tick" + std::to_string(i));
            o->addComponent(*TypeRegistry::instance().find("BenchTick" + std::to_string(types[i] + 1)));
        }
        scene->begin();
        scene->runPendingStarts();
    }
};

void BM_BareVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<BareBase>> owned;
    std::vector<BareBase*> list;
    for (int t : typesFor(static_cast<int>(state.range(0)))) {
        owned.push_back(makeBare(t));
        list.push_back(owned.back().get());
    }
    for (auto _ : state) {
        for (BareBase* b : list) b->update();
        benchmark::ClobberMemory();
    }
    perComponent(state, list.size());
}

void BM_SceneDispatchUpdate(benchmark::State& state) {
    TickScene s(typesFor(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        s.scene->dispatchUpdate();
        benchmark::ClobberMemory();
    }
    perComponent(state, kCount);
}

// The scene's own components called without the scene's checks: what the memory layout costs
// apart from the dispatch itself.
void BM_SceneComponentsBareLoop(benchmark::State& state) {
    TickScene s(typesFor(static_cast<int>(state.range(0))));
    std::vector<Component*> list;
    for (GameObject* o : s.scene->objects()) list.push_back(o->components().front().get());
    for (auto _ : state) {
        for (Component* c : list) c->update();
        benchmark::ClobberMemory();
    }
    perComponent(state, list.size());
}

void BM_EngineFrame(benchmark::State& state) {
    int pattern = static_cast<int>(state.range(0));
    std::vector<int> types = pattern < 0 ? std::vector<int>{} : typesFor(pattern);
    std::string path = writeTempFile("ticks" + std::to_string(pattern), tickSceneJson(types));
    Engine engine(EngineOptions{});
    engine.start(path);
    for (auto _ : state) {
        engine.frame(1.0f / 60.0f);
        benchmark::ClobberMemory();
    }
    if (!types.empty()) perComponent(state, types.size());
}

// The components of the loaded scene that BM_EngineFrame runs, called in a bare loop: its memory
// layout without the frame around it.
void BM_LoadedComponentsBareLoop(benchmark::State& state) {
    int pattern = static_cast<int>(state.range(0));
    Engine engine(EngineOptions{});
    engine.start(writeTempFile("ticks-bare" + std::to_string(pattern), tickSceneJson(typesFor(pattern))));
    std::vector<Component*> list;
    for (GameObject* o : engine.scene()->objects()) list.push_back(o->components().front().get());
    for (auto _ : state) {
        for (Component* c : list) c->update();
        benchmark::ClobberMemory();
    }
    perComponent(state, list.size());
}

// The shuffled mix called one type after another: what grouping by type would buy, were the
// callbacks not bound to run in scene order.
void BM_MixedGroupedByTypeBareLoop(benchmark::State& state) {
    TickScene s(typesFor(2));
    std::vector<Component*> list;
    for (GameObject* o : s.scene->objects()) list.push_back(o->components().front().get());
    std::stable_sort(list.begin(), list.end(),
                     [](Component* a, Component* b) { return a->typeInfo().name < b->typeInfo().name; });
    for (auto _ : state) {
        for (Component* c : list) c->update();
        benchmark::ClobberMemory();
    }
    perComponent(state, list.size());
}

BENCHMARK(BM_BareVirtualLoop)->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(BM_SceneDispatchUpdate)->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(BM_SceneComponentsBareLoop)->Arg(0)->Arg(1)->Arg(2);
// -1: an empty scene, the frame's fixed cost.
BENCHMARK(BM_EngineFrame)->Arg(-1)->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(BM_LoadedComponentsBareLoop)->Arg(0)->Arg(2);
BENCHMARK(BM_MixedGroupedByTypeBareLoop);

}  // namespace
}  // namespace miasto::bench
