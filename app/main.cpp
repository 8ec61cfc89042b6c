// miasto: the command line, then the headless or the windowed runner.
#include <CLI/CLI.hpp>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>

#include "AppPaths.h"
#include "BindingsFile.h"
#include "ListComponents.h"
#include "Playthrough.h"
#include "WindowedMode.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FrameClock.h"
#include "platform/engine/FrameDriver.h"
#include "platform/engine/ReplayRecorder.h"
#include "platform/engine/Script.h"
#include "platform/engine/UserSettings.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/SettingsStore.h"
#include "registry/AllComponents.h"

using namespace miasto;

namespace {
constexpr const char* kVersion = "0.1.0";
// These two values and the plain 0 and 1 returned below are spelled out in the help footer, so a
// change here has to be made there too.
constexpr int kExitBadArgs = 2;
constexpr int kExitBadData = 3;
constexpr uint64_t kMaxFrames = 1000000000;  // about six months of frames at 60 a second
constexpr double kMaxSeconds = 10000000;     // about four months of game time

// Checks the text itself, before CLI11 converts it: no NaN, no infinity, nothing outside [lo, hi].
CLI::Validator numberIn(double lo, double hi, bool loIncluded) {
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            char* end = nullptr;
            // strtod sets errno on a range error but does not clear it on success, so a value left
            // by an earlier call would make a good number look out of range.
            errno = 0;
            const double v = std::strtod(text.c_str(), &end);
            // The end pointer stops at the first character not converted: "1.5x" leaves it at the
            // x and is refused. Empty text would pass that test, since the end is then the
            // terminator, and so has its own check. "1e999" is caught by ERANGE, while "inf" and
            // "nan" convert without error and are caught by isfinite.
            if (text.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(v))
                return "'" + text + "' is not a finite number";
            // The upper bound is always allowed and the lower one only on request: --dt accepts
            // 0.0001 itself, but --seconds, with a lower bound of 0 left out, refuses 0.
            if (v < lo || (v == lo && !loIncluded) || v > hi)
                return "'" + text + "' is outside " + (loIncluded ? "[" : "(") + CLI::detail::to_string(lo) + ", " +
                    CLI::detail::to_string(hi) + "]";
            // CLI11 takes an empty string as a pass and any other text as the error to show.
            return "";
        },
        "NUMBER");
}

// A whole number from 0 to hi, written in plain digits.
CLI::Validator wholeNumberUpTo(uint64_t hi) {
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            uint64_t v = 0;
            // For an unsigned type from_chars takes no sign and skips no spaces, so "-1" and " 5"
            // fail here instead of wrapping or being trimmed. "12x" stops before the x and fails
            // the end test, and a number too large for 64 bits comes back as an error code.
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v > hi)
                return "'" + text + "' is not a whole number from 0 to " + std::to_string(hi);
            return "";
        },
        "N");
}

// The paths are worked out when the program runs, so the help shows where this user's files are
// under the current environment.
std::string helpFooter() {
    return "\nControls (keyboard / game controller):\n"
           "  W A S D or the arrows / left stick   walk, steer\n"
           "  E / B                                get in or out of a car, interact\n"
           "  Space / A    Shift / RB    Ctrl / X  jump, drift, boost\n"
           "  C / left-stick press                 crouch\n"
           "  J / d-pad down                       punch or shoot the weapon in hand\n"
           "  Q / Y    F / LB                      release the drone, switch the shield on (once bought)\n"
           "  I or Tab / Back    R / d-pad up      inventory, next radio track\n"
           "  Escape / Start                       pause (resume, settings, quit)\n"
           "  F11                                  fullscreen on or off\n"
           "  in menus: arrows or d-pad move, Enter or A choose, Escape or B back; Tab moves at any time\n"
           "  Settings > CONTROLS rebinds every key and controller button\n"
           "\nFiles:\n"
           "  profile   " +
        SettingsStore::defaultPath() +
        "  (progress; --profile gives another)\n"
        "  bindings  " +
        bindingsPath() +
        "\n"
        "  settings  " +
        SettingsFile::defaultPath() +
        "\n"
        "\nExit status: 0 normal end, 2 bad arguments, 3 a scene or script that cannot be loaded,\n"
        "1 anything else (no OpenGL 3.3, a screenshot or dump that cannot be written).\n";
}
}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"miasto: a top-down city action game"};
    std::string scene, scenesDir, profile, scriptPath, dumpPath, screenshot, recordPath;
    // Optional, so that --seed 0 can be told apart from no seed at all; the same holds for frames
    // and seconds, where empty means no limit.
    std::optional<uint64_t> seed;
    bool headless = false, listComponents = false, version = false, mobile = false;
    float dt = 1.0f / 60.0f;
    std::optional<uint64_t> frames;
    std::optional<double> seconds;
    app.add_option("--scene", scene, "first scene: a name in the scenes folder or a path to a .json file");
    app.add_option("--scenes", scenesDir, "folder where scene names are looked up");
    app.add_option("--profile", profile, "settings store file, or :memory:");
    app.add_option("--seed", seed, "seed of every random number")->check(wholeNumberUpTo(UINT64_MAX));
    app.add_flag("--headless", headless, "no window and no audio; fixed frame time");
    app.add_option("--dt", dt, "headless frame time in seconds")->check(numberIn(1e-4, 1.0, true));
    // The option is kept in a variable so that --seconds can exclude it: a run is limited by
    // frames or by game time, and giving both is a parse error.
    auto* framesOpt = app.add_option("--frames", frames, "stop after N frames")->check(wholeNumberUpTo(kMaxFrames));
    app.add_option("--seconds", seconds, "stop after S seconds of game time")
        ->excludes(framesOpt)
        ->check(numberIn(0, kMaxSeconds, false));
    app.add_option("--script", scriptPath, "scripted input and operations (JSON)");
    app.add_option("--dump", dumpPath, "write the final state as JSON to FILE, or - for standard output");
    app.add_option("--screenshot", screenshot, "windowed: save the last frame as PNG, then quit");
    app.add_option("--record", recordPath,
                   "write what the player did as a script FILE; --headless --script FILE replays it");
    app.add_flag("--mobile", mobile, "use the on-screen controls as a phone would");
    app.add_flag("--list-components", listComponents, "print every component type as JSON and exit");
    app.add_flag("--version", version, "print the version and exit");
    app.footer(helpFooter());
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // CLI11 prints the message here, but its own error code is dropped so that bad arguments
        // end with 2 whatever their kind.
        app.exit(e);
        return kExitBadArgs;
    }

    if (version) {
        std::printf("miasto %s\n", kVersion);
        return 0;
    }
    // Has to come before the listing, which reads the registry.
    registerAllComponents();
    if (listComponents) {
        std::printf("%s\n", listComponentsJson().c_str());
        return 0;
    }

    // Loaded before the engine options are filled in because the script may supply the seed.
    std::optional<Script> script;
    if (!scriptPath.empty()) {
        try {
            script = Script::fromFile(scriptPath);
        } catch (const ScriptError& e) {
            std::fprintf(stderr, "miasto: %s\n", e.what());
            return kExitBadData;
        }
    }

    EngineOptions options;
    options.scenesDir = scenesDir.empty() ? defaultScenesDir(argv[0]) : scenesDir;
    options.profilePath = profile.empty() ? SettingsStore::defaultPath() : profile;
    // A recorded session replays with the seed it ran with.
    if (!seed && script && script->seed()) seed = script->seed();
    // The order is --seed, then the script's own seed, then the clock. Only the last makes two
    // otherwise equal runs start from different seeds.
    options.seed = seed ? *seed : static_cast<uint64_t>(std::time(nullptr));
    if (scene.empty()) scene = "LevelSelector";

    // Checked ahead of the display test, so the pair is refused on every machine, with or without
    // a screen.
    if (headless && !screenshot.empty()) {
        std::fprintf(stderr, "miasto: --screenshot saves a frame of the window, so it cannot go with --headless\n");
        return kExitBadArgs;
    }
    bool windowed = !headless;
    if (windowed && !displayAvailable()) {
        // With no arguments argc is 1, the program name alone. One flag, even --mobile, is enough
        // to skip the demo and run what was asked for without a window.
        if (argc <= 1) {
            // A bare start (what make run does) on a machine without a screen: show what the game does.
            std::fprintf(stderr,
                         "miasto: no display here, so no window can open; running a short headless "
                         "play-through instead.\n");
            return runPlaythrough(options);
        }
        // Arguments are honoured headless; a screenshot still needs a window, drawn offscreen.
        if (screenshot.empty()) {
            std::fprintf(stderr, "miasto: no display here, so no window can open; running headless.\n");
            windowed = false;
        }
    }
    // Settled only now because a missing display may have turned a windowed run into a headless
    // one.
    options.headless = !windowed;

    if (!options.headless) logging::setConsoleEnabled(true);
    Engine engine(options);
    engine.input().setMobile(mobile);
    // A session recorded in the window replays with the services as the window has them.
    if (script && script->windowed()) engine.ads().setInteractive(true);
    if (script) script->prepare(engine);
    // Declared outside the run below because the driver holds only a pointer to it and the
    // recording is saved after the driver is done.
    std::optional<ReplayRecorder> recorder;
    if (!recordPath.empty()) {
        recorder.emplace();
        // Recording begins before the scene starts and is paused across the load, then resumed
        // once start has returned, so it covers play from the first frame on.
        recorder->begin(engine, script ? &*script : nullptr);
        recorder->pause();  // what the scene sets up as it loads is the game's, not the player's
    }
    try {
        engine.start(scene);
    } catch (const SceneLoadError& e) {
        std::fprintf(stderr, "miasto: %s\n", e.what());
        return kExitBadData;
    }
    if (recorder) recorder->resume();

    try {
        // Filled by whichever branch runs, and left empty unless --dump was given.
        std::string dump;
        if (options.headless) {
            // A recorded session runs by the frame times it took; any other run by --dt.
            std::unique_ptr<FrameClock> clock;
            if (script && !script->frameTimes().empty())
                clock = std::make_unique<RecordedClock>(script->frameTimes());
            else
                clock = std::make_unique<FixedClock>(dt);
            FrameDriver driver(engine, *clock, script ? &*script : nullptr,
                               FrameLimits{.frames = frames, .seconds = seconds});
            driver.setRecorder(recorder ? &*recorder : nullptr);
            driver.run();
            if (!dumpPath.empty()) dump = driver.dump().dump(2);
        } else {
            WindowedLimits limits;
            limits.frames = frames;
            limits.seconds = seconds;
            // Failures in the window, such as one that cannot be opened or a screenshot that
            // cannot be written, arrive as exceptions and end in the catch below with status 1.
            dump = runWindowed(engine, script ? &*script : nullptr, screenshot, !dumpPath.empty(), limits,
                               recorder ? &*recorder : nullptr);
        }
        // Saved ahead of the dump, so a dump path that cannot be opened does not cost the player
        // the recording.
        if (recorder) {
            std::string why;
            if (!recorder->save(recordPath, &why)) {
                std::fprintf(stderr, "miasto: %s\n", why.c_str());
                return 1;
            }
        }
        if (!dumpPath.empty()) {
            if (dumpPath == "-") {
                std::cout << dump << "\n";
            } else {
                std::ofstream out(dumpPath);
                if (!out) {
                    std::fprintf(stderr, "miasto: cannot write the dump to %s\n", dumpPath.c_str());
                    return 1;
                }
                out << dump << "\n";
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "miasto: %s\n", e.what());
        return 1;
    }
    return 0;
}
