// An engine with one scene written to a temporary folder, stepped by hand with a fixed frame
// time; shared by the scene, engine, framework and profile tests.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FrameDriver.h"
#include "platform/engine/Script.h"
#ifdef MIASTO_PLATFORM_TESTS
#include "platform/engine/PlatformTypes.h"
#include "platform/framework/FrameworkTypes.h"
#include "platform/render/components/RenderTypes.h"
#else
#include "registry/AllComponents.h"
#endif

namespace miasto::test {

// The component types a test program knows: the platform's own in the platform's tests (which
// link no game code), every type of the game in the game's.
inline void registerTestedTypes() {
#ifdef MIASTO_PLATFORM_TESTS
    registerPlatformTypes();
    registerRenderTypes();
    registerFrameworkTypes();
#else
    registerAllComponents();
#endif
}

using json = nlohmann::json;

constexpr float kFrame60 = 1.0f / 60.0f;

class TempDir {
public:
    TempDir() {
        std::random_device rd;
        auto base = std::filesystem::temp_directory_path();
        do path = base / ("miasto-test-" + std::to_string(rd()) + std::to_string(rd()));
        while (!std::filesystem::create_directory(path));
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string write(const std::string& name, const std::string& text) const {
        std::filesystem::path p = path / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
        return p.string();
    }
    std::string write(const std::string& name, const json& doc) const { return write(name, doc.dump(2)); }
    std::string file(const std::string& name) const { return (path / name).string(); }

    std::filesystem::path path;
};

inline std::string readText(const std::string& file) {
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline json readJson(const std::string& file) { return json::parse(readText(file)); }

// A fixed box of the given size at a place, as a scene object; extra components ride along.
inline json solidBox(const std::string& id, Vec3 at, Vec3 size, json extra = json::array()) {
    json components = json::array({{{"type", "BoxCollider"}}});
    for (json& e : extra) components.push_back(e);
    return {
        {"id", id}, {"position", {at.x, at.y, at.z}}, {"scale", {size.x, size.y, size.z}}, {"components", components}};
}

// An object of a dump by its id; a missing one fails the test that asked.
inline const json& dumpObject(const json& dump, const std::string& id) {
    for (const json& o : dump["objects"])
        if (o["id"] == id) return o;
    throw std::runtime_error("no object " + id + " in the dump");
}

// The fields of a dumped object's component of the given type.
inline json dumpFields(const json& object, const std::string& type) {
    for (const json& c : object["components"])
        if (c["type"] == type) return c["fields"];
    throw std::runtime_error("no component " + type + " on " + object.value("id", std::string("?")));
}

// A file under tests/scenes/.
inline std::string fixture(const std::string& rel) { return std::string(MIASTO_TEST_DATA) + "/scenes/" + rel; }

inline bool logged(const std::string& part, LogLevel level) {
    for (const LogLine& l : logging::captured())
        if (l.level == level && l.text.find(part) != std::string::npos) return true;
    return false;
}

inline int errorCount() {
    int n = 0;
    for (const LogLine& l : logging::captured()) n += l.level == LogLevel::Error;
    return n;
}

class TestWorld {
public:
    explicit TestWorld(uint64_t seed = 7) {
        registerTestedTypes();
        logging::setConsoleEnabled(false);
        logging::clearCaptured();
        EngineOptions o;
        o.scenesDir = dir.path.string();
        o.profilePath = ":memory:";
        o.seed = seed;
        m_engine = std::make_unique<Engine>(o);
    }
    explicit TestWorld(const json& scene, uint64_t seed = 7) : TestWorld(seed) { load(scene); }

    // Writes the scene as <name>.json in the scenes folder, so it can also be loaded by name.
    std::string add(const json& scene) {
        std::string name = scene.value("name", std::string("Test"));
        return dir.write(name + ".json", scene);
    }
    // Copies a fixture from tests/scenes/ into the scenes folder, so scenes can load it by name.
    std::string addFixture(const std::string& rel) {
        return dir.write(std::filesystem::path(rel).filename().string(), readText(fixture(rel)));
    }
    void load(const json& scene) { m_engine->start(add(scene)); }
    void loadFile(const std::string& path) { m_engine->start(path); }

    void frames(int n, float dt = kFrame60) {
        for (int i = 0; i < n; ++i) m_engine->frame(dt);
    }
    // Runs a script through the headless runner until it ends.
    std::string run(Script& script, FrameLimits limits = {}, float dt = kFrame60) {
        return runHeadless(*m_engine, &script, limits, dt);
    }

    Engine& engine() { return *m_engine; }
    Scene& scene() { return *m_engine->scene(); }
    SettingsStore& store() { return m_engine->store(); }
    GameObject* obj(const std::string& id) { return scene().findById(id); }
    template <class T> T* comp(const std::string& id) {
        GameObject* o = obj(id);
        return o ? o->getComponent<T>() : nullptr;
    }

    TempDir dir;

private:
    std::unique_ptr<Engine> m_engine;
};

}  // namespace miasto::test
