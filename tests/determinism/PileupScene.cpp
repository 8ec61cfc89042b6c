/*
 * Builds the pile-up's scene and input script as JSON, plays them in a headless engine and reduces
 * the final dump to a short hash. runPileup writes the scene to its own temporary folder, loads it
 * from there as a file, passes the script in memory and returns the dump text. stateHash and hex
 * turn that text into 16 digits. A changed number in the scene or script can change the final
 * state, and with it the pinned hash.
 */
#include "determinism/PileupScene.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FrameDriver.h"
#include "platform/engine/Script.h"
#include "registry/AllComponents.h"

namespace miasto::determinism {

using json = nlohmann::json;

json pileupScene(int crates) {
    json objects = json::array();
    objects.push_back({{"id", "uiCamera"},
                       {"name", "UiCamera"},
                       {"tag", "UiCamera"},
                       {"components", json::array({{{"type", "InputManager"}}})}});
    // The box is 1 high and centred at -0.5, so its top is y = 0, where the lowest crates and the
    // walker's feet start.
    objects.push_back({{"id", "ground"},
                       {"name", "Ground"},
                       {"layer", "Ground"},
                       {"position", {0, -0.5, 0}},
                       {"components", json::array({{{"type", "BoxCollider"}, {"size", {60, 1, 60}}}})}});
    objects.push_back({{"id", "player"},
                       {"name", "PlayerA"},
                       {"tag", "Player"},
                       {"layer", "Characters"},
                       {"position", {-6, 0, 0}},
                       {"components",
                        json::array({{{"type", "Character"}, {"PlayerID", "Player1"}},
                                     {{"type", "CharacterController"},
                                      {"height", 1.8},
                                      {"radius", 0.4},
                                      {"center", {0, 0.9, 0}},
                                      {"stepOffset", 0.3}},
                                     {{"type", "TopDownController3D"}, {"Gravity", 30}},
                                     {{"type", "CharacterMovement"}, {"WalkSpeed", 4}, {"Acceleration", 0}},
                                     {{"type", "CharacterOrientation3D"}}})}});
    // Columns of eight crates, each crate set further over than the one below, so every column
    // topples the same way; balls drop onto them from above.
    for (int i = 0; i < std::max(crates, 1); ++i) {
        // Crate 10 is column 1, level 2, so it starts at x = 1.5 + 0.32 = 1.82, y = 0.5 + 2.02 =
        // 2.52 and z = 0.1 - 0.1 = 0.
        const int column = i / kColumnHeight, level = i % kColumnHeight;
        // The 0.16 lean brings a full column down: the seven upper crates have their centre of
        // mass about 0.63 to the side, past the lowest crate's edge at 0.5.
        const double x = 1.5 * column + 0.16 * level, z = 0.05 * level - 0.1 * column;
        objects.push_back({{"id", "crate" + std::to_string(i)},
                           {"name", "Crate"},
                           {"layer", "Obstacles"},
                           {"position", {x, 0.5 + 1.01 * level, z}},
                           {"rotation", {0, 7.0 * level, 0}},
                           {"components",
                            json::array({{{"type", "BoxCollider"}, {"size", {1, 1, 1}}},
                                         {{"type", "Rigidbody"}, {"mass", 4 + level % 3}}})}});
    }
    // The lowest ball's underside starts at 9.6, clear of a full column's top at 8.07.
    for (int i = 0; i < 4; ++i) {
        objects.push_back(
            {{"id", "ball" + std::to_string(i)},
             {"name", "Ball"},
             {"layer", "Obstacles"},
             {"position", {0.8 + 1.3 * i, 10.0 + 0.5 * i, 0.3 - 0.2 * i}},
             {"components",
              json::array({{{"type", "SphereCollider"}, {"radius", 0.4}}, {{"type", "Rigidbody"}, {"mass", 2}}})}});
    }
    return {{"name", kSceneName},
            {"physics", {{"fixedDeltaTime", 0.02}, {"gravity", {0, -9.81, 0}}}},
            {"layers", {{"Ground", 8}, {"Characters", 9}, {"Obstacles", 11}}},
            {"objects", objects},
            {"templates", json::array()}};
}

json pileupScript() {
    return {{"steps",
             json::array({{{"at", 0.5}, {"axis", "Horizontal"}, {"value", 1}},
                          {{"at", 3.0}, {"snapshot", "in-the-pile"}},
                          {{"at", 4.0}, {"axis", "Horizontal"}, {"value", 0}},
                          {{"at", 4.5}, {"axis", "Vertical"}, {"value", -1}},
                          {{"at", 5.5}, {"axis", "Vertical"}, {"value", 0}},
                          {{"at", 6.0}, {"quit", true}}})}};
}

std::string runPileup(int crates, uint64_t seed) {
    registerAllComponents();
    logging::setConsoleEnabled(false);
    logging::clearCaptured();
    std::random_device rd;
    // The random numbers only name the folder, so runs at the same time do not share one; the
    // simulation gets its seed from the caller.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("miasto-pileup-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    const std::string scenePath = (dir / (std::string(kSceneName) + ".json")).string();
    std::ofstream(scenePath) << pileupScene(crates).dump(1);
    std::string dump;
    {
        // The engine lives in this inner block so that it is destroyed before its scene folder is
        // removed.
        EngineOptions options;
        options.scenesDir = dir.string();
        options.profilePath = ":memory:";
        options.seed = seed;
        Engine engine(options);
        Script script = Script::fromJson(pileupScript(), "pileup-demo.json");
        script.prepare(engine);
        engine.start(scenePath);
        dump = runHeadless(engine, &script);
    }
    // With an error code, a failed removal does not throw and the dump is still returned.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return dump;
}

// The hash depends on the exact text, formatting included. Bytes are taken as unsigned so that
// values above 127 mix in the same way on every platform, and the multiplication wraps modulo
// 2^64. Empty text returns the starting value.
uint64_t stateHash(const std::string& text) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string hex(uint64_t hash) {
    char text[17];
    // Leading zeros keep the length at 16 digits, so 255 gives 00000000000000ff; the 17th char
    // holds the terminator.
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace miasto::determinism
