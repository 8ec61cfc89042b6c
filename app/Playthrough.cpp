#include "Playthrough.h"

#include <cstdio>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/Script.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/SettingsStore.h"

namespace miasto {

int runPlaythrough(EngineOptions options) {
    // The demo never touches the player's own profile.
    options.profilePath = ":memory:";
    options.headless = true;
    std::string scriptPath = (std::filesystem::path(options.scenesDir) / "scripts" / "playthrough.json").string();
    std::optional<Script> script;
    try {
        script = Script::fromFile(scriptPath);
    } catch (const ScriptError& e) {
        std::fprintf(stderr, "miasto: %s\n", e.what());
        return 3;
    }
    logging::setConsoleEnabled(false);
    Engine engine(options);
    script->prepare(engine);
    try {
        engine.start("LevelSelector");
    } catch (const SceneLoadError& e) {
        std::fprintf(stderr, "miasto: %s\n", e.what());
        return 3;
    }
    HeadlessRunner runner(engine, &*script, RunLimits{});
    runner.run(false);

    std::printf("Play-through: %llu frames, %.1f s of game time.\n", static_cast<unsigned long long>(engine.framesRun()),
                engine.elapsed());
    std::printf("Scenes visited:");
    for (const auto& s : engine.scenesLoaded()) std::printf(" %s", s.c_str());
    std::printf("\n");
    if (Scene* scene = engine.scene()) {
        if (GameObject* p = scene->find("PlayerA")) {
            Vec3 pos = p->transform().position();
            std::printf("The player stands at (%.1f, %.1f, %.1f) in %s.\n", pos.x, pos.y, pos.z, scene->name().c_str());
        }
    }
    std::printf("Profile:");
    for (const auto& [k, v] : engine.store().all()) std::printf(" %s=%d", k.c_str(), v);
    std::printf("\n");
    int errors = 0;
    for (const auto& l : logging::captured())
        if (l.level == LogLevel::Error) ++errors;
    std::printf("%d errors logged.\n", errors);
    return errors == 0 ? 0 : 1;
}

}  // namespace miasto
