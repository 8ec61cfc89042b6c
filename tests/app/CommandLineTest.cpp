// The miasto executable: exit statuses and messages, the dump, determinism, and the bundled
// scenes played from the selector into the city.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "RunCommand.h"

namespace {

using json = nlohmann::json;
using ::testing::HasSubstr;

using miasto::test::Result;

// A folder that belongs to one test and is deleted with everything in it when the object goes out
// of scope. Anything read from it must be read before then.
class TempDir {
public:
    // create_directory returns false when the folder already exists, so a clash draws a new name
    // instead of sharing another run's folder. Other errors throw, which keeps the loop from
    // running forever.
    TempDir() {
        std::random_device rd;
        do
            path =
                std::filesystem::temp_directory_path() / ("miasto-app-" + std::to_string(rd()) + std::to_string(rd()));
        while (!std::filesystem::create_directory(path));
    }
    // The error_code overload is used so that a failed removal does not throw out of a destructor.
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    // The stream closes at the end of its statement, so the file is complete before the game is
    // started on it. Writing the same name again replaces the earlier text.
    std::string write(const std::string& name, const std::string& text) const {
        std::ofstream(path / name) << text;
        return (path / name).string();
    }
    std::filesystem::path path;
};

// Single quotes keep spaces and special characters literal for the shell. The text itself must not
// contain a single quote.
std::string quote(const std::string& s) { return "'" + s + "'"; }

// The game with these arguments, after environment settings such as "env -u DISPLAY".
Result miastoIn(const std::string& env, const std::string& args) {
    return miasto::test::run(env + " " + quote(MIASTO_EXE) + " " + args);
}

Result miasto(const std::string& args) { return miastoIn("", args); }

// Already quoted for the shell; append it as it is and do not quote it a second time.
const std::string kBundled = quote(std::string(MIASTO_SOURCE_DIR) + "/scenes");

// The in-memory profile keeps runs apart from each other and from any saved game, and the fixed
// seed makes them repeatable. Tests that need a profile kept between runs have to build their own
// command line.
std::string headless(const std::string& more) {
    return "--headless --profile :memory: --seed 3 --scenes " + kBundled + " " + more;
}

TEST(CommandLine, BadArgumentsExitWithStatusTwo) {
    // The list mixes text that is no number, options that exclude each other, values out of range,
    // and nan and inf, which parse as numbers but are no usable duration. 99999999999999999999 is
    // above the largest 64-bit value, about 1.8e19, so it must be refused and not wrapped or
    // clamped.
    for (const char* args :
         {"--frames abc", "--no-such-option", "--dt 5", "--headless --frames 3 --seconds 1", "--seed -x",
          "--headless --dt nan", "--headless --seconds nan", "--headless --seconds inf", "--headless --seconds -1",
          "--headless --frames -1", "--headless --frames 99999999999999999999", "--headless --frames 1.5",
          "--headless --dt 1e-9", "--seed -1", "--seed 99999999999999999999"}) {
        Result r = miasto(args);
        // The statuses are kept distinct: 2 for bad arguments, 3 for a script or scene that cannot
        // be used, 1 for a display that cannot be reached.
        EXPECT_EQ(r.status, 2) << args << "\n" << r.output;
        EXPECT_FALSE(r.output.empty()) << args;
    }
}

TEST(CommandLine, VersionAndListComponentsExitZero) {
    Result v = miasto("--version");
    EXPECT_EQ(v.status, 0);
    EXPECT_THAT(v.output, HasSubstr("miasto"));
    Result l = miasto("--list-components");
    // Stop here on failure, because parsing an error message as JSON would throw. The whole output
    // is parsed, so the list must be printed without any other text around it.
    ASSERT_EQ(l.status, 0) << l.output;
    json list = json::parse(l.output);
    EXPECT_THAT(list.dump(), HasSubstr("InputManager"));
    EXPECT_THAT(list.dump(), HasSubstr("LevelSelector"));
}

struct BrokenInput {
    const char* what;
    const char* file;
    const char* text;
    // Each of these must occur in the output: where the mistake is, such as the step or object,
    // and what it is.
    std::vector<std::string> mentions;
};

TEST(CommandLine, ABrokenScriptOrSceneExitsWithStatusThreeAndSaysWhatIsWrong) {
    TempDir dir;
    const std::vector<BrokenInput> cases = {
        {"script with an unknown key",
         "script",
         R"({"steps": [{"at": 0, "tap": "Auto", "colour": 1}]})",
         {"step 0", "colour"}},
        {"script with two actions in a step",
         "script",
         R"({"steps": [{"at": 0, "tap": "Auto", "quit": true}]})",
         {"step 0", "2 given"}},
        {"script with an unknown component type",
         "script",
         R"({"steps": [{"at": 0, "call": {"ref": "a", "component": "Nope", "op": "Go"}}]})",
         {"step 0", "Nope"}},
        {"script that is not JSON", "script", R"({"steps": [)", {"JSON"}},
        {"recording with a frame time of 0", "script", R"({"frameTimes": [0.016, 0], "steps": []})", {"frame time 1"}},
        {"recording with a finger without a position",
         "script",
         R"({"steps": [{"frame": 3, "touches": [{"id": 1}]}]})",
         {"step 0", "touches"}},
        {"recording with a glyph that is not text",
         "script",
         R"({"steps": [{"frame": 0, "glyph": "Auto", "value": 5}]})",
         {"step 0", "glyph"}},
        {"scene with an unknown component type",
         "scene",
         R"({"objects": [{"id": "car", "components": [{"type": "Nope"}]}]})",
         {"'car'", "Nope"}},
        {"scene with a wrong field value",
         "scene",
         R"({"objects": [{"id": "gate", "components": [{"type": "LevelSelector", "Numergry": "one"}]}]})",
         {"'gate'", "LevelSelector", "Numergry"}},
    };
    for (const BrokenInput& c : cases) {
        // The "file" field does double duty: "script" gives script.json passed with --script,
        // while "scene" gives scene.json passed with --scene.
        std::string file = dir.write(std::string(c.file) + ".json", c.text);
        std::string args = std::string(c.file) == "script" ? "--script " + quote(file) : "--scene " + quote(file);
        Result r = miasto(headless(args + " --frames 2"));
        EXPECT_EQ(r.status, 3) << c.what << "\n" << r.output;
        // The message has to name the full path of the file, not just the fault inside it.
        EXPECT_THAT(r.output, HasSubstr(file)) << c.what;
        for (const auto& m : c.mentions) EXPECT_THAT(r.output, HasSubstr(m)) << c.what;
    }
    // The second name leads out of the scenes folder and back into it, to a scene that is bundled.
    // It must fail all the same: a scene name is not to be followed as a relative path.
    for (const char* scene : {"NoSuchScene", "../scenes/LevelSelector"}) {
        Result r = miasto(headless(std::string("--scene ") + quote(scene) + " --frames 2"));
        EXPECT_EQ(r.status, 3) << scene << "\n" << r.output;
    }
}

// Runs headless with the dump written to a file (log lines go to the console apart).
json dumpOf(const std::string& args) {
    // The folder is gone when this function returns, so the dump is parsed into a value before
    // that.
    TempDir dir;
    std::string file = (dir.path / "dump.json").string();
    Result r = miasto(headless(args + " --dump " + quote(file)));
    // EXPECT is used because ASSERT macros return without a value and cannot be used in a function
    // that returns json.
    EXPECT_EQ(r.status, 0) << r.output;
    try {
        std::ifstream in(file);
        return json::parse(in);
    } catch (const std::exception& e) {
        // A missing or malformed dump is recorded as a failure with the game's output, and the
        // caller receives an empty object instead of an exception.
        ADD_FAILURE() << "no dump: " << r.output;
        return json::object();
    }
}

// Returns a pointer into the given dump, or null when no object has the id; the dump must outlive
// the pointer. Snapshots have the same "objects" list, so they can be passed too.
const json* objectById(const json& dump, const std::string& id) {
    for (const json& o : dump["objects"])
        if (o["id"] == id) return &o;
    return nullptr;
}

// Everything above "info" is collected, so a warning fails the tests that expect this list to be
// empty.
std::vector<std::string> errorsIn(const json& dump) {
    std::vector<std::string> out;
    for (const json& l : dump["log"])
        if (l["level"] != "info") out.push_back(l["text"]);
    return out;
}

TEST(BundledScenes, BothLoadAndRunWithoutErrors) {
    for (const char* scene : {"LevelSelector", "MiastoBeta"}) {
        json d = dumpOf(std::string("--scene ") + scene + " --frames 30");
        EXPECT_EQ(d["scene"], scene);
        EXPECT_EQ(d["frame"], 30);
        EXPECT_FALSE(d["objects"].empty());
        EXPECT_TRUE(errorsIn(d).empty()) << scene << ": " << json(errorsIn(d)).dump();
    }
}

TEST(BundledScenes, ClickingStartThenTheFemaleButtonEndsInTheCityWithTheFemaleModel) {
    TempDir dir;
    // The snapshot at 0.4 falls between the two clicks. It is the only view of the character
    // choice, as the final dump already shows the city.
    std::string script = dir.write("play.json", R"({
      "steps": [
        { "at": 0.2, "click": { "ref": "startButton" } },
        { "at": 0.4, "snapshot": "choice" },
        { "at": 0.5, "click": { "ref": "femaleButton" } },
        { "at": 1.0, "quit": true }
      ] })");
    json d = dumpOf("--script " + quote(script));
    EXPECT_EQ(d["scene"], "MiastoBeta");
    // Two plain strings in braces make a JSON array, so this checks the order of loading as well
    // as the names.
    EXPECT_EQ(d["scenesLoaded"], json({"LevelSelector", "MiastoBeta"}));
    EXPECT_EQ(d["profile"]["NumerPostaci"], 1);
    const json* female = objectById(d, "female");
    const json* male = objectById(d, "male");
    // Both pointers are dereferenced next, so a missing object has to end the test here.
    ASSERT_TRUE(female && male);
    EXPECT_EQ((*female)["active"], true);
    EXPECT_EQ((*male)["active"], false);
    const json* canvas2 = objectById(d["snapshots"]["choice"], "canvas2");
    ASSERT_NE(canvas2, nullptr);
    EXPECT_EQ((*canvas2)["active"], true);
    EXPECT_TRUE(errorsIn(d).empty()) << json(errorsIn(d)).dump();
}

TEST(BundledScenes, TheSameScriptAndSeedGiveTheSameDumpTwice) {
    TempDir dir;
    // NumerGry is preset to 1, which makes PLAY skip the character choice; that is why no click on
    // a character follows startButton.
    std::string script = dir.write("walk.json", R"({
      "profile": { "NumerGry": 1, "NumerDomu": 3 },
      "steps": [
        { "at": 0.1, "click": { "ref": "startButton" } },
        { "at": 0.5, "axis": "Vertical", "value": 1 },
        { "at": 1.0, "tap": "Auto" },
        { "at": 1.2, "snapshot": "walking" },
        { "at": 1.5, "call": { "ref": "uiCamera", "component": "InputManager", "op": "Misje" } }
      ] })");
    std::string out1 = dir.path / "one.json", out2 = dir.path / "two.json";
    // Both runs get seed 3 from headless() and differ only in the dump file, so neither overwrites
    // the other's result.
    Result a = miasto(headless("--script " + quote(script) + " --seconds 2 --dump " + quote(out1)));
    Result b = miasto(headless("--script " + quote(script) + " --seconds 2 --dump " + quote(out2)));
    ASSERT_EQ(a.status, 0) << a.output;
    ASSERT_EQ(b.status, 0) << b.output;
    std::ifstream f1(out1), f2(out2);
    std::string d1((std::istreambuf_iterator<char>(f1)), {}), d2((std::istreambuf_iterator<char>(f2)), {});
    // Two missing or empty dumps would also compare equal, so emptiness is ruled out first.
    ASSERT_FALSE(d1.empty());
    // The raw text is compared, not the parsed JSON, so the order of entries and the printing of
    // numbers must match too.
    EXPECT_EQ(d1, d2);
    // Two runs that both ignored the script would match as well. These checks show that the click,
    // the preset profile, the snapshot and the component call took effect.
    json d = json::parse(d1);
    EXPECT_EQ(d["scene"], "MiastoBeta");
    EXPECT_EQ(d["profile"]["NumerDomu"], 3);
    EXPECT_TRUE(d["snapshots"].contains("walking"));
    EXPECT_EQ((*objectById(d, "missionCanvas"))["active"], true);
}

// The first run through the character choice into the city and out by the first mission's exit
// marks the game started in the profile file, so the next run's PLAY goes straight into the city.
TEST(BundledScenes, TheFirstMissionsExitMakesTheNextPlayGoStraightIntoTheCity) {
    TempDir dir;
    // The profile is a real file in the test's folder because the second process has to find what
    // the first one saved.
    const std::string profile = quote((dir.path / "profile.db").string());
    // The teleport puts PlayerA at the first mission's exit, so no walking has to be scripted. The
    // half second before quitting gives the exit time to act.
    const std::string first = dir.write("first.json", R"({
      "steps": [
        { "at": 0.2, "click": { "ref": "startButton" } },
        { "at": 0.4, "click": { "ref": "maleButton" } },
        { "at": 1.0, "teleport": { "name": "PlayerA", "position": [16, 0, 16] } },
        { "at": 1.5, "quit": true }
      ] })");
    // There is no click on a character here: the city can only be reached if PLAY goes there
    // directly.
    const std::string second = dir.write("second.json", R"({
      "steps": [
        { "at": 0.2, "click": { "ref": "startButton" } },
        { "at": 0.4, "snapshot": "afterPlay" },
        { "at": 0.6, "quit": true }
      ] })");
    // headless() cannot be used, since it selects the in-memory profile. Both runs write the same
    // dump.json, which works because each dump is parsed and returned before the next run starts.
    auto run = [&](const std::string& script) {
        const std::string out = (dir.path / "dump.json").string();
        Result r = miasto("--headless --seed 3 --scenes " + kBundled + " --profile " + profile + " --script " +
                          quote(script) + " --dump " + quote(out));
        EXPECT_EQ(r.status, 0) << r.output;
        std::ifstream in(out);
        return json::parse(in);
    };
    json d = run(first);
    EXPECT_EQ(d["profile"]["NumerGry"], 1);
    // The city is listed twice because leaving through the exit loads it again.
    EXPECT_EQ(d["scenesLoaded"], json({"LevelSelector", "MiastoBeta", "MiastoBeta"}));
    EXPECT_TRUE(errorsIn(d).empty()) << json(errorsIn(d)).dump();

    d = run(second);
    EXPECT_EQ(d["scenesLoaded"], json({"LevelSelector", "MiastoBeta"}));
    EXPECT_EQ(d["scene"], "MiastoBeta");
}

// RESET SAVES on the title screen asks first: KEEP leaves the profile alone, WIPE deletes every
// key, and PLAY then offers the first-run character choice again.
TEST(BundledScenes, ResettingAllSavesAsksFirstThenWipesTheProfile) {
    TempDir dir;
    // The same question is asked twice, first answered with KEEP and then with WIPE. The "kept"
    // snapshot at 0.4 separates them; without it the final state could not show that KEEP left the
    // money alone.
    const std::string script = dir.write("reset.json", R"({
      "profile": { "NumerGry": 1, "LicznikKasy": 5000, "NumerPostaci": 1 },
      "steps": [
        { "at": 0.1, "click": { "ref": "resetButton" } },
        { "at": 0.2, "snapshot": "asked" },
        { "at": 0.3, "click": { "ref": "resetNoButton" } },
        { "at": 0.4, "snapshot": "kept" },
        { "at": 0.5, "click": { "ref": "resetButton" } },
        { "at": 0.6, "click": { "ref": "resetYesButton" } },
        { "at": 0.7, "click": { "ref": "startButton" } },
        { "at": 0.9, "quit": true }
      ] })");
    json d = dumpOf("--script " + quote(script));
    EXPECT_EQ((*objectById(d["snapshots"]["asked"], "resetPanel"))["active"], true);
    EXPECT_EQ((*objectById(d["snapshots"]["kept"], "resetPanel"))["active"], false);
    EXPECT_EQ(d["snapshots"]["kept"]["profile"]["LicznikKasy"], 5000);
    // An empty object means that the keys are gone, not set to zero. With NumerGry deleted, PLAY
    // treats this as a first run again.
    EXPECT_EQ(d["profile"], json::object());
    EXPECT_EQ((*objectById(d, "resetPanel"))["active"], false);
    EXPECT_EQ((*objectById(d, "canvas2"))["active"], true);  // who walks the city?
    // The click on startButton opened the choice and did not load the city.
    EXPECT_EQ(d["scene"], "LevelSelector");
    EXPECT_TRUE(errorsIn(d).empty()) << json(errorsIn(d)).dump();
}

TEST(CommandLine, AScreenshotCannotBeTakenHeadless) {
    Result r = miasto("--headless --profile :memory: --screenshot shot.png");
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_THAT(r.output, HasSubstr("--screenshot"));
    // The refusal comes before anything is written, so no picture may appear under the relative
    // name.
    EXPECT_FALSE(std::filesystem::exists("shot.png"));
}

// Without any display the arguments still count, headless; only a bare start plays the demo.
TEST(WithoutADisplay, ArgumentsAreHonouredHeadlessAndABareStartPlaysTheDemo) {
    // env removes the variables for the started game only, so this also works when the tests
    // themselves run under a display.
    const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";
    TempDir dir;
    // No --headless is given. Status 3 with the scene's name shows that the arguments were read
    // and the scene looked up, instead of the demo being started.
    Result missing = miastoIn(noDisplay, "--profile :memory: --scenes " + kBundled + " --scene NoSuchScene");
    EXPECT_EQ(missing.status, 3) << missing.output;
    EXPECT_THAT(missing.output, HasSubstr("NoSuchScene"));

    const std::string dump = (dir.path / "dump.json").string();
    Result run =
        miastoIn(noDisplay,
                 "--profile :memory: --scenes " + kBundled + " --scene LevelSelector --frames 4 --dump " + quote(dump));
    ASSERT_EQ(run.status, 0) << run.output;
    std::ifstream in(dump);
    json d = json::parse(in);
    EXPECT_EQ(d["frame"], 4);
    EXPECT_EQ(d["scene"], "LevelSelector");

    // With no arguments at all the demo plays to its end and exits normally, and its output also
    // points to xvfb-run.
    Result bare = miastoIn(noDisplay, "");
    EXPECT_EQ(bare.status, 0) << bare.output;
    EXPECT_THAT(bare.output, HasSubstr("play-through"));
    EXPECT_THAT(bare.output, HasSubstr("Money:"));
    EXPECT_THAT(bare.output, HasSubstr("xvfb-run"));
}

// A display that cannot be reached is named and refused, instead of a game running unseen.
TEST(CommandLine, AnUnreachableDisplayIsRefusedByName) {
    // The system's video and D-Bus libraries keep allocations to the end of the process, which the
    // sanitizer build's leak checker would count against the game.
    Result r =
        miastoIn("env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:4711 ASAN_OPTIONS=detect_leaks=0 timeout 60",
                 "--profile :memory: --scenes " + kBundled + " --scene LevelSelector");
    // If the game kept running, timeout would end it after 60 seconds and report 124, so a status
    // of 1 shows that the game gave up by itself.
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_THAT(r.output, HasSubstr(":4711"));
}

}  // namespace
