/*
 * Builds the services, replaces scenes and advances the game. A scene comes in through loadFile,
 * then switchTo tears down the old one, attaches the systems and begins the new one. start does
 * this at once, while loadScene and reloadScene only leave a path that frame picks up at its end.
 * frame feeds scaled time into an accumulator that pays for fixed physics steps, then runs the
 * per-frame callbacks, and advances two clocks: scaled game time and unscaled elapsed time.
 */
#include "platform/engine/Engine.h"

#include <cctype>
#include <filesystem>

#include "platform/audio/ClipLengths.h"
#include "platform/core/Log.h"
#include "platform/engine/EventBus.h"
#include "platform/nav/NavSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/ImmediateGui.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace miasto {

Engine::Engine(EngineOptions options)
    : m_options(std::move(options)),
      m_random(options.seed),
      m_events(std::make_unique<EventBus>()) {
    m_random.seed(m_options.seed);
    // The global generator is separate from m_random, so both need the seed for a run to repeat.
    // It is shared by the whole process: building another engine reseeds it.
    Random::global().seed(m_options.seed);
    m_store.open(m_options.profilePath);
    m_games.open(m_store.connection());
    GamesService::setActive(&m_games);
    m_ads.setInteractive(!m_options.headless);
    registerBuiltInClipLengths();
    addSystemFactory([](Scene& s, Engine&) { return std::make_unique<PhysicsSystem>(s); });
    addSystemFactory([](Scene& s, Engine& e) { return std::make_unique<UiSystem>(s, e.input()); });
    addSystemFactory([](Scene& s, Engine&) { return std::make_unique<NavSystem>(s); });
    addSystemFactory([](Scene& s, Engine& e) { return std::make_unique<ImmediateGui>(s, e.input()); });
    RectTransform::uiScale = m_userSettings.values().uiScale;
}

Engine::~Engine() {
    // The scene goes first, while the services its objects point to are still open. The games
    // service closes before the store because it was opened on the store's connection.
    m_scene.reset();
    if (GamesService::active() == &m_games) GamesService::setActive(nullptr);
    m_games.close();
    m_store.close();
}

Services Engine::services() {
    Services s;
    s.store = &m_store;
    s.input = &m_input;
    s.random = &m_random;
    s.scenes = this;
    s.ads = &m_ads;
    s.games = &m_games;
    s.audio = &m_audio;
    s.userSettings = &m_userSettings;
    s.bindings = &m_bindings;
    s.events = m_events.get();
    s.persistent = &m_persistent;
    s.notices = &m_notices;
    return s;
}

// Names are joined into a file path by scenePath, so dots and separators are refused: "../a" fails
// while "level-2" passes. The cast matters because isalnum is undefined for negative char values.
bool Engine::isPlainSceneName(const std::string& name) {
    if (name.empty() || name.size() > 128) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    return true;
}

std::string Engine::scenePath(const std::string& name) const {
    return (std::filesystem::path(m_options.scenesDir) / (name + ".json")).string();
}

std::unique_ptr<Scene> Engine::loadFile(const std::string& path) {
    auto scene = loadSceneFile(path, services(), &m_time);
    if (scene->name().empty()) scene->setName(std::filesystem::path(path).stem().string());
    return scene;
}

void Engine::start(const std::string& nameOrFile) {
    std::string path = nameOrFile;
    bool isFile = nameOrFile.size() > 5 && nameOrFile.substr(nameOrFile.size() - 5) == ".json";
    if (!isFile) {
        if (!isPlainSceneName(nameOrFile))
            throw SceneLoadError("'" + nameOrFile +
                                 "' is not a scene name (letters, digits, '_' and '-') nor a .json file");
        path = scenePath(nameOrFile);
    }
    switchTo(loadFile(path));
}

void Engine::switchTo(std::unique_ptr<Scene> next) {
    // The old scene's objects go before the new one wakes, as a scene change should.
    m_scene.reset();
    m_events->clear();
    m_scene = std::move(next);
    m_time.fixedDeltaTime = m_scene->physics().fixedDeltaTime;
    // Time left over from the old scene must not buy physics steps in the new one.
    m_accumulator = 0;
    for (auto& f : m_systemFactories)
        if (auto sys = f(*m_scene, *this)) m_scene->addSystem(std::move(sys));
    m_scenesLoaded.push_back(m_scene->name());
    if (onSceneLoaded) onSceneLoaded(*m_scene);
    m_scene->begin();
}

const std::string& Engine::activeSceneName() const {
    static const std::string none;
    return m_scene ? m_scene->name() : none;
}

// Only records the request, so the caller's scene lives on until the frame ends. A later request
// in the same frame replaces this one. True means the file exists, not that it will load.
bool Engine::loadScene(const std::string& name) {
    if (!isPlainSceneName(name)) {
        logging::error("scene name '" + name + "' refused: only letters, digits, '_' and '-'");
        return false;
    }
    std::string path = scenePath(name);
    if (!std::filesystem::exists(path)) {
        logging::error("no scene named '" + name + "'");
        return false;
    }
    m_pendingLoad = path;
    m_hasPendingLoad = true;
    return true;
}

void Engine::reloadScene() {
    if (!m_scene) return;
    m_pendingLoad = m_scene->file();
    m_hasPendingLoad = true;
}

void Engine::applyPendingLoad() {
    if (!m_hasPendingLoad) return;
    // Cleared before loading, so a file that fails is not tried again every frame, and a request
    // made while the new scene begins is kept for the next frame.
    m_hasPendingLoad = false;
    try {
        switchTo(loadFile(m_pendingLoad));
    } catch (const std::exception& e) {
        logging::error(std::string("scene load failed, staying in the current scene: ") + e.what());
    }
}

void Engine::frame(float dt) {
    if (!m_scene) return;
    // The reference stays good through the frame because scene requests are applied only after its
    // last use.
    Scene& scene = *m_scene;
    // The interface's size lays out what the pointer hits, in a window or not.
    RectTransform::uiScale = m_userSettings.values().uiScale;
    // Input: edges hold for the whole frame.
    m_input.beginFrame();
    m_notices.advance(dt);
    // Time: this frame's game time is its start time; the frame's delta comes with it.
    m_time.unscaledDeltaTime = dt;
    m_time.deltaTime = dt * m_time.timeScale;
    m_time.time = m_gameTime;
    m_time.fixedDeltaTime = scene.physics().fixedDeltaTime;
    uint64_t frameNo = m_time.frameCount;

    scene.sequences().resumeFrameStart(m_time.time, frameNo);
    m_ads.deliverCallbacks();
    m_games.deliverCallbacks();
    scene.runPendingStarts();

    // With a step of 0.02 and an empty accumulator, a frame of 0.05 at time scale 1 runs two steps
    // and carries 0.01 over. The 1e-9 below keeps rounding from delaying a step that is due.
    m_accumulator += m_time.deltaTime;
    const double h = m_time.fixedDeltaTime;
    int steps = 0;
    while (m_accumulator + 1e-9 >= h && steps < kMaxPhysicsStepsPerFrame) {
        m_time.inFixedStep = true;
        m_input.setInFixedStep(true);
        scene.runPendingStarts();
        scene.dispatchFixedUpdate();
        for (auto& s : scene.systems()) s->physicsStep(static_cast<float>(h));
        scene.sequences().resumeAfterFixedStep(m_time.time, frameNo);
        m_input.endFixedStep();
        m_input.setInFixedStep(false);
        m_time.inFixedStep = false;
        m_time.fixedTime += h;
        ++m_time.fixedStepCount;
        m_accumulator -= h;
        ++steps;
    }
    // With a step of 0.02, a frame of 0.3 runs eight steps (0.16) and leaves 0.14. Cutting that to
    // 0.02 keeps one step for the next frame, so slow frames do not pile up ever more physics
    // work.
    if (steps == kMaxPhysicsStepsPerFrame && m_accumulator > h) m_accumulator = h;  // drop a backlog

    for (auto& s : scene.systems()) s->beforeUpdate();
    scene.runPendingStarts();
    scene.dispatchUpdate();
    scene.dispatchLateUpdate();
    for (auto& s : scene.systems()) s->afterLateUpdate();
    scene.dispatchOnGUI();
    if (onDraw) onDraw();
    scene.dispatchEndOfFrame();
    scene.sequences().resumeEndOfFrame(m_time.time, frameNo);
    scene.flushDestroyed();

    // Game time stops while the time scale is 0 (paused); the run's own clock, which scripts and
    // run limits follow, does not.
    m_gameTime += m_time.deltaTime;
    m_elapsed += dt;
    ++m_time.frameCount;
    // Between frames (script steps, a scene that loads now) the clock reads the next frame's start.
    m_time.time = m_gameTime;
    applyPendingLoad();
}

}  // namespace miasto
