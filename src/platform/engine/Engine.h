// The game's frame loop and scene management: owns the services, loads scenes by name, and runs
// one frame at a time in a fixed order. The headless and the windowed runners both drive it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioLog.h"
#include "platform/core/Random.h"
#include "platform/engine/UserSettings.h"
#include "platform/input/BindingsFile.h"
#include "platform/input/Input.h"
#include "platform/scene/Notices.h"
#include "platform/scene/PersistentState.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Services.h"
#include "platform/scene/Time.h"
#include "platform/services/AdsService.h"
#include "platform/services/LocalGamesService.h"
#include "platform/store/SettingsStore.h"

namespace miasto {

class EventBus;

struct EngineOptions {
    std::string scenesDir = "scenes";
    std::string profilePath = ":memory:";
    uint64_t seed = 1;
    bool headless = true;
};

class Engine : public SceneManager {
public:
    explicit Engine(EngineOptions options);
    ~Engine() override;

    // Loads the first scene by name or by path to a .json file; throws SceneLoadError.
    void start(const std::string& sceneNameOrFile);
    // One frame of dt seconds (before the time scale).
    void frame(float dt);

    Scene* scene() { return m_scene.get(); }
    Time& time() { return m_time; }
    Input& input() { return m_input; }
    SettingsStore& store() { return m_store; }
    Notices& notices() { return m_notices; }
    Random& random() { return m_random; }
    AdsService& ads() { return m_ads; }
    GamesService& games() { return m_games; }
    AudioLog& audio() { return m_audio; }
    // Defaults with no file until the windowed front end loads the player's settings.
    SettingsFile& userSettings() { return m_userSettings; }
    // The keys and controller buttons: the defaults with no file until the windowed front end loads the player's.
    BindingsFile& bindings() { return m_bindings; }
    EventBus& events() { return *m_events; }
    PersistentState& persistent() { return m_persistent; }
    Services services();
    const EngineOptions& options() const { return m_options; }
    double elapsed() const { return m_elapsed; }  // sum of every frame time so far, unscaled
    uint64_t framesRun() const { return m_time.frameCount; }
    const std::vector<std::string>& scenesLoaded() const { return m_scenesLoaded; }
    bool quitRequested() const { return m_quit; }

    // SceneManager
    const std::string& activeSceneName() const override;
    bool loadScene(const std::string& name) override;
    void reloadScene() override;
    void quit() override { m_quit = true; }

    // Systems every scene gets (physics, interface), made when a scene loads, in this order.
    using SystemFactory = std::function<std::unique_ptr<SceneSystem>(Scene&, Engine&)>;
    void addSystemFactory(SystemFactory f) { m_systemFactories.push_back(std::move(f)); }
    // Called after the late per-frame callbacks and the interface pass (the windowed runner draws).
    std::function<void()> onDraw;
    // Called after each scene load, before it begins (the windowed runner resets its caches).
    std::function<void(Scene&)> onSceneLoaded;

    static bool isPlainSceneName(const std::string& name);
    std::string scenePath(const std::string& name) const;
    static constexpr int kMaxPhysicsStepsPerFrame = 8;

private:
    std::unique_ptr<Scene> loadFile(const std::string& path);
    void switchTo(std::unique_ptr<Scene> next);
    void applyPendingLoad();

    EngineOptions m_options;
    Time m_time;
    Input m_input;
    SettingsStore m_store;
    Notices m_notices;
    Random m_random;
    AdsService m_ads;
    LocalGamesService m_games;
    AudioLog m_audio;
    SettingsFile m_userSettings;
    BindingsFile m_bindings;
    std::unique_ptr<EventBus> m_events;
    PersistentState m_persistent;
    std::unique_ptr<Scene> m_scene;
    std::vector<SystemFactory> m_systemFactories;
    std::vector<std::string> m_scenesLoaded;
    std::string m_pendingLoad;  // scene file to load at the end of this frame
    bool m_hasPendingLoad = false;
    double m_elapsed = 0;
    double m_gameTime = 0;  // scaled by the time scale
    double m_accumulator = 0;
    bool m_quit = false;
};

}  // namespace miasto
