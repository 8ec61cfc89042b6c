/*
 * Runs the bundled script from the scenes folder through a headless engine, then prints a summary
 * read back from the engine, its store and the captured log. The script is loaded before the
 * engine is built, so a bad script ends the run early with status 3, as does a scene that cannot
 * be loaded.
 */
#include "Playthrough.h"

#include <cstdio>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/engine/FrameDriver.h"
#include "platform/engine/Script.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/ProfileKeys.h"
#include "platform/store/SettingsStore.h"

namespace miasto {

int runPlaythrough(EngineOptions options) {
    // The demo never touches the player's own profile.
    options.profilePath = ":memory:";
    // Set here because main calls this function before it fills in the field itself.
    options.headless = true;
    std::string scriptPath = (std::filesystem::path(options.scenesDir) / "scripts" / "playthrough.json").string();
    std::optional<Script> script;
    try {
        script = Script::fromFile(scriptPath);
    } catch (const ScriptError& e) {
        std::fprintf(stderr, "miasto: %s\n", e.what());
        return 3;
    }
    // Keeps log lines out of the printed summary; errors are counted from the captured log below
    // instead.
    logging::setConsoleEnabled(false);
    Engine engine(options);
    // The script prepares the engine before the first scene starts, the same order main uses.
    script->prepare(engine);
    try {
        engine.start("LevelSelector");
    } catch (const SceneLoadError& e) {
        std::fprintf(stderr, "miasto: %s\n", e.what());
        return 3;
    }
    runHeadless(engine, &*script, {}, 1.0f / 60.0f, false);

    // A summary for someone who has just typed make run on a machine without a screen.
    std::printf(
        "\nWhat the play-through did: it clicked PLAY on the title screen, chose a character, walked "
        "the player up the street and opened the missions panel (%llu frames, %.1f s of game time).\n",
        static_cast<unsigned long long>(engine.framesRun()), engine.elapsed());
    std::printf("Scenes visited:");
    for (const auto& s : engine.scenesLoaded()) std::printf(" %s", s.c_str());
    std::printf("\n");
    // Both lookups can come back null, for instance when the run ends in a scene without a
    // PlayerA; the position line is then left out.
    if (Scene* scene = engine.scene()) {
        if (GameObject* p = scene->find("PlayerA")) {
            Vec3 pos = p->transform().position();
            std::printf("The player ended at (%.1f, %.1f, %.1f) in %s.\n", pos.x, pos.y, pos.z, scene->name().c_str());
        }
    }
    const int money = engine.store().getInt(ProfileKeys::LicznikKasy);
    const int crystals = engine.store().getInt(ProfileKeys::Crystals);
    std::printf("Money: %d, crystals: %d (a fresh profile starts with none; missions and pickups pay).\n", money,
                crystals);
    std::printf("Profile after the run:");
    for (const auto& [k, v] : engine.store().all()) std::printf(" %s=%d", k.c_str(), v);
    std::printf("\n");
    int errors = 0;
    for (const auto& l : logging::captured())
        if (l.level == LogLevel::Error) ++errors;
    std::printf("%d errors logged.\n", errors);
    std::printf(
        "To see the game itself, run it under a virtual display:\n"
        "  xvfb-run -a -s \"-screen 0 1280x720x24\" build/app/miasto --screenshot city.png\n"
        "and open city.png; or run it headless with your own script: miasto --headless --script FILE --dump -\n");
    // One logged error is enough to turn the exit status into 1, even though the script ran to its
    // end.
    return errors == 0 ? 0 : 1;
}

}  // namespace miasto
