// Loading a 10,000-object scene file against parsing its text alone, and loading the city. The
// argument picks the file's layout: 1 indented as the city generator writes it, 0 compact.
#include <benchmark/benchmark.h>

#include <simdjson.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "BenchScenes.h"
#include "platform/scene/SceneLoader.h"

namespace miasto::bench {
namespace {

constexpr int kObjects = 10000;

struct CityFile {
    std::string text, path;
    explicit CityFile(bool indented)
        : text(citySceneJson(kObjects, 7, indented)),
          path(writeTempFile(indented ? "city" : "city-compact", text)) {}
};

const CityFile& city(const benchmark::State& state) {
    static CityFile compact(false), indented(true);
    return state.range(0) ? indented : compact;
}

void BM_JsonParseText(benchmark::State& state) {
    const std::string& text = city(state).text;
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
    state.counters["bytes"] = static_cast<double>(text.size());
}

// The fast parser the loader reads files with, on the same text.
void BM_FastParseText(benchmark::State& state) {
    simdjson::padded_string text(city(state).text);
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element doc;
        if (parser.parse(text).get(doc)) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(doc);
    }
}

// The general parser reading from a stream.
void BM_JsonParseFile(benchmark::State& state) {
    for (auto _ : state) {
        std::ifstream in(city(state).path);
        benchmark::DoNotOptimize(nlohmann::json::parse(in));
    }
}

// Building the scene from a parsed document: the loader's own work.
void BM_LoadSceneJson(benchmark::State& state) {
    nlohmann::json doc = nlohmann::json::parse(city(state).text);
    Time time;
    for (auto _ : state) {
        auto scene = loadSceneJson(doc, "city.json", Services{}, &time);
        state.PauseTiming();
        if (scene->objects().size() != kObjects) state.SkipWithError("wrong object count");
        scene.reset();
        state.ResumeTiming();
    }
}

void BM_LoadSceneFile(benchmark::State& state) {
    Time time;
    for (auto _ : state) {
        auto scene = loadSceneFile(city(state).path, Services{}, &time);
        state.PauseTiming();
        if (scene->objects().size() != kObjects) state.SkipWithError("wrong object count");
        if (lastSceneReading() != SceneReading::Fast) state.SkipWithError("not read by the fast parser");
        scene.reset();
        state.ResumeTiming();
    }
}

// The city a player starts in (templates and their copies included), from its file.
void BM_LoadCityFile(benchmark::State& state) {
    const std::string path = std::string(MIASTO_SOURCE_DIR) + "/scenes/MiastoBeta.json";
    Time time;
    for (auto _ : state) {
        auto scene = loadSceneFile(path, Services{}, &time);
        state.PauseTiming();
        if (lastSceneReading() != SceneReading::Fast) state.SkipWithError("the city was not read by the fast parser");
        scene.reset();
        state.ResumeTiming();
    }
}

// Load, then wake and enable every component, as a scene change does before its first frame.
void BM_LoadSceneFileAndBegin(benchmark::State& state) {
    Time time;
    for (auto _ : state) {
        auto scene = loadSceneFile(city(state).path, Services{}, &time);
        scene->begin();
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_JsonParseText)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FastParseText)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JsonParseFile)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSceneJson)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSceneFile)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadCityFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSceneFileAndBegin)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace miasto::bench
