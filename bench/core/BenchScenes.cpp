/*
 * Builds scene text from fixed seeds, so that repeated runs measure the same input, and manages
 * the temporary files holding it. The order from typeOrder feeds tickSceneJson, while
 * citySceneJson draws its values from its own generator. Neither touches the disk: writeTempFile
 * stores the text and records the path in a list that removeTempFiles later works through.
 */
#include "BenchScenes.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <stdexcept>

namespace miasto::bench {

using json = nlohmann::json;

namespace {
std::vector<std::string>& tempFiles() {
    static std::vector<std::string> files;
    return files;
}

// Two decimals, so the file reads like a hand-written one.
double rounded(std::mt19937& rng, double lo, double hi) {
    // A 32-bit draw divided by 2^32 lies in [0, 1), so hi itself is not reached. The cast below
    // cuts toward zero: -3.217 becomes -321, then -3.21.
    double x = lo + (hi - lo) * (double(rng()) / 4294967296.0);
    return static_cast<double>(static_cast<long>(x * 100)) / 100.0;
}
}  // namespace

std::vector<int> typeOrder(int n, int types, bool shuffled) {
    std::vector<int> out(n);
    for (int i = 0; i < n; ++i) out[i] = i % types;
    if (shuffled) {
        std::mt19937 rng(12345);
        // Swapping from the end down keeps the number of entries of each type and changes just
        // their order.
        for (int i = n - 1; i > 0; --i) std::swap(out[i], out[rng() % (i + 1)]);
    }
    return out;
}

// Types count from 0 but the registered names from 1, so type 0 becomes "BenchTick1"; values above
// 3 have no registered name.
std::string tickSceneJson(const std::vector<int>& types) {
    json objects = json::array();
    for (size_t i = 0; i < types.size(); ++i)
        objects.push_back({{"name", "Tick" + std::to_string(i)},
                           {"components", json::array({{{"type", "BenchTick" + std::to_string(types[i] + 1)}}})}});
    return json{{"name", "BenchTicks"}, {"objects", objects}}.dump(1);
}

std::string citySceneJson(int n, uint32_t seed, bool indented) {
    std::mt19937 rng(seed);
    const int perBlock = 10;
    auto id = [](int i) { return "o" + std::to_string(i); };
    // All entries draw from one generator, so adding or moving a draw here changes the values of
    // everything after it.
    auto entry = [&](int i, const std::string& name) {
        json o = {{"id", id(i)},
                  {"name", name},
                  {"position", {rounded(rng, -500, 500), rounded(rng, 0, 20), rounded(rng, -500, 500)}}};
        if (i % 2 == 0) o["rotation"] = {0, rounded(rng, 0, 360), 0};
        if (i % 4 == 0) o["scale"] = {1, rounded(rng, 1, 3), 1};
        if (i % 10 == 3) o["tag"] = "Car";
        if (i % 10 == 7) o["layer"] = "Water";
        json comps = json::array();
        comps.push_back({{"type", "BenchMover"},
                         {"speed", rounded(rng, 0, 12)},
                         {"direction", {rounded(rng, -1, 1), 0, rounded(rng, -1, 1)}},
                         {"lane", static_cast<int>(rng() % 4)},
                         {"label", "lane-" + std::to_string(rng() % 100)}});
        // A ref may name an object further down the file, or the object itself.
        if (i % 2 == 1)
            comps.push_back({{"type", "BenchLink"},
                             {"target", {{"ref", id(static_cast<int>(rng() % n))}}},
                             {"mover", {{"ref", id(static_cast<int>(rng() % n))}}},
                             {"weight", rounded(rng, 0, 1)},
                             {"looped", rng() % 2 == 0}});
        o["components"] = comps;
        return o;
    };
    json objects = json::array();
    // The last block may be short: n = 25 gives roots 0, 10 and 20, the last with four children.
    for (int b = 0; b * perBlock < n; ++b) {
        int root = b * perBlock;
        json block = entry(root, "Block" + std::to_string(b));
        json children = json::array();
        for (int i = root + 1; i < std::min(n, root + perBlock); ++i)
            children.push_back(entry(i, "Item" + std::to_string(i - root)));
        block["children"] = children;
        objects.push_back(block);
    }
    return json{{"name", "BenchCity"}, {"objects", objects}}.dump(indented ? 1 : -1);
}

std::string writeTempFile(const std::string& name, const std::string& text) {
    // The process id keeps two runs at the same time apart; within one run, reusing a name
    // overwrites the earlier file.
    auto path = std::filesystem::temp_directory_path() /
        ("miasto-bench-core-" + std::to_string(getpid()) + "-" + name + ".json");
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path.string());
    tempFiles().push_back(path.string());
    return path.string();
}

void removeTempFiles() {
    std::error_code ec;
    // With an error code, a file that is already gone raises no exception.
    for (const auto& f : tempFiles()) std::filesystem::remove(f, ec);
    tempFiles().clear();
}

}  // namespace miasto::bench
