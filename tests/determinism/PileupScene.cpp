#include "determinism/PileupScene.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/Script.h"
#include "registry/AllComponents.h"

namespace miasto::determinism {

using json = nlohmann::json;

json pileupScene(int crates) {
    json objects = json::array();
    objects.push_back({{"id", "uiCamera"}, {"name", "UiCamera"}, {"tag", "UiCamera"},
                       {"components", json::array({{{"type", "InputManager"}}})}});
    objects.push_back({{"id", "ground"}, {"name", "Ground"}, {"layer", "Ground"}, {"position", {0, -0.5, 0}},
                       {"components", json::array({{{"type", "BoxCollider"}, {"size", {60, 1, 60}}}})}});
    objects.push_back({{"id", "player"}, {"name", "PlayerA"}, {"tag", "Player"}, {"layer", "Characters"},
                       {"position", {-6, 0, 0}},
                       {"components", json::array({{{"type", "Character"}, {"PlayerID", "Player1"}},
                                                   {{"type", "CharacterController"}, {"height", 1.8}, {"radius", 0.4},
                                                    {"center", {0, 0.9, 0}}, {"stepOffset", 0.3}},
                                                   {{"type", "TopDownController3D"}, {"Gravity", 30}},
                                                   {{"type", "CharacterMovement"}, {"WalkSpeed", 4}, {"Acceleration", 0}},
                                                   {{"type", "CharacterOrientation3D"}}})}});
    // Four crates a layer, each layer turned a little and shifted off the one below.
    for (int i = 0; i < std::max(crates, 1); ++i) {
        const int layer = i / 4, corner = i % 4;
        const double x = (corner % 2) * 1.05 - 0.5 + 0.07 * layer, z = (corner / 2) * 1.05 - 0.5 - 0.04 * layer;
        const std::string id = "crate" + std::to_string(i);
        objects.push_back({{"id", id}, {"name", "Crate"}, {"layer", "Obstacles"},
                           {"position", {x, 0.5 + 1.02 * layer, z}}, {"rotation", {0, 9.0 * layer, 0}},
                           {"components", json::array({{{"type", "BoxCollider"}, {"size", {1, 1, 1}}},
                                                       {{"type", "Rigidbody"}, {"mass", 5 + corner}}})}});
    }
    // Balls rolling in from the far side.
    for (int i = 0; i < 4; ++i) {
        const std::string id = "ball" + std::to_string(i);
        objects.push_back({{"id", id}, {"name", "Ball"}, {"layer", "Obstacles"},
                           {"position", {6, 0.4 + 0.3 * i, -1.5 + i}},
                           {"components", json::array({{{"type", "SphereCollider"}, {"radius", 0.4}},
                                                       {{"type", "Rigidbody"}, {"mass", 2}}})}});
    }
    return {{"name", kSceneName},
            {"physics", {{"fixedDeltaTime", 0.02}, {"gravity", {0, -9.81, 0}}}},
            {"layers", {{"Ground", 8}, {"Characters", 9}, {"Obstacles", 11}}},
            {"objects", objects},
            {"templates", json::array()}};
}

json pileupScript() {
    return {{"steps", json::array({{{"at", 0.5}, {"axis", "Horizontal"}, {"value", 1}},
                                   {{"at", 2.5}, {"axis", "Vertical"}, {"value", 0.6}},
                                   {{"at", 3.0}, {"snapshot", "in-the-pile"}},
                                   {{"at", 4.0}, {"axis", "Horizontal"}, {"value", 0}},
                                   {{"at", 4.0}, {"axis", "Vertical"}, {"value", 0}},
                                   {{"at", 6.0}, {"quit", true}}})}};
}

std::string runPileup(int crates, uint64_t seed) {
    registerAllComponents();
    logging::setConsoleEnabled(false);
    logging::clearCaptured();
    std::random_device rd;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("miasto-pileup-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    const std::string scenePath = (dir / (std::string(kSceneName) + ".json")).string();
    std::ofstream(scenePath) << pileupScene(crates).dump(1);
    std::string dump;
    {
        EngineOptions options;
        options.scenesDir = dir.string();
        options.profilePath = ":memory:";
        options.seed = seed;
        Engine engine(options);
        Script script = Script::fromJson(pileupScript(), "pileup-demo.json");
        script.prepare(engine);
        engine.start(scenePath);
        HeadlessRunner runner(engine, &script, RunLimits{});
        dump = runner.run(true);
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return dump;
}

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
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace miasto::determinism
