// The frame driver with a recorder: what devices did before each frame, uneven frame times and a
// driving script's steps, written down and replayed to the same frames and the same state.
#include <gtest/gtest.h>

#include "platform/engine/FrameClock.h"
#include "platform/engine/FrameDriver.h"
#include "platform/engine/Probe.h"
#include "platform/engine/ReplayRecorder.h"
#include "platform/engine/Script.h"

namespace miasto::test {
namespace {

// Both runs load this same scene, so a difference between them can only come from the recording.
json scene() {
    return {{"name", "Replayed"},
            {"objects", {{{"id", "probe"}, {"name", "Probe"}, {"components", {{{"type", "Probe"}}}}}}}};
}

// Flattens the samples into one string so two runs compare with a single EXPECT_EQ. Frame 1 with
// Auto and w freshly pressed and the axis at rest reads "1HD-0.000000hd- ". downInStep is left
// out, so a difference there does not show.
std::string describe(const std::vector<InputSample>& s) {
    std::string out;
    for (const InputSample& i : s)
        out += std::to_string(i.frame) + (i.held ? "H" : "-") + (i.down ? "D" : "-") + (i.up ? "U" : "-") +
            std::to_string(i.axis) + (i.keyHeld ? "h" : "-") + (i.keyDown ? "d" : "-") + (i.keyUp ? "u" : "-") + " ";
    return out;
}

// What a window would hand the input before each frame.
void device(Input& in, uint64_t frame) {
    switch (frame) {
        case 1:
            in.setKey("w", true);
            in.setButton("Auto", true);
            break;
        case 3: in.setAxis("Vertical", 0.5f); break;
        case 4:
            in.setTouches({Touch{2, {300, 200}, true, false}});
            in.setPointer({300, 200}, true);
            break;
        // Comes while Auto, w, the axis and the pointer are all still set, so the replay has to
        // reproduce one call that ends several inputs. Touch 2 is still expected in the list when
        // the replay is over.
        case 6: in.releaseAll(); break;
        case 7:
            in.setGlyph("Auto", "B");
            in.setUsingController(true);
            in.setKey("w", true);
            break;
        case 8: in.setKey("w", false); break;
        default: break;
    }
}

TEST(Replays, ARecordedRunReplaysFrameForFrameWithItsTimesItsInputAndItsScriptsSteps) {
    registerProbe();
    // The three steps cover a time-based tap, a snapshot and an operation call. The tap is given
    // in seconds on purpose: the recording has to turn it into a frame number.
    const json driving = {{"profile", {{"LicznikKasy", 40}}},
                          {"steps",
                           {{{"at", 0.05}, {"tap", "Auto"}},
                            {{"frame", 5}, {"snapshot", "mid"}},
                            {{"frame", 9}, {"call", {{"ref", "probe"}, {"component", "Probe"}, {"op", "Ping"}}}}}}};
    // The twelve times run from 0.004 to 0.1 s, so frames differ in how many physics steps they
    // run. A replay that assumed a steady rate would drift from the original.
    const std::vector<float> times = {0.004f, 0.031f, 0.017f, 0.1f,   0.012f, 0.016f,
                                      0.05f,  0.009f, 0.02f,  0.033f, 0.016f, 0.016f};

    samples().clear();
    events().clear();
    json original, recording;
    std::string originalSamples, originalEvents;
    {
        // The first world lives only in this block. Just the JSON and the two strings leave it, so
        // the replay cannot lean on leftover engine state.
        TestWorld world;
        Engine& engine = world.engine();
        Script script = Script::fromJson(driving, "drive.json");
        script.prepare(engine);
        ReplayRecorder recorder;
        // Begins after prepare, when the script's profile values are already written; the
        // recording is later expected to carry LicznikKasy as 40.
        recorder.begin(engine, &script);
        // Loading stays outside the recording because the replay loads the scene itself before its
        // driver runs.
        recorder.pause();
        world.load(scene());
        recorder.resume();
        RecordedClock clock(times);  // the window's real clock, as it happened to run
        FrameDriver driver(engine, clock, &script, FrameLimits{.untilQuit = true});
        driver.setRecorder(&recorder);
        // framesRun() is the index of the frame about to run, so device(…, 4) acts just before
        // frame 4 samples its input.
        driver.setHooks({.beforeFrame = [&](float) { device(engine.input(), engine.framesRun()); }});
        // The game's own writes during a frame (an on-screen stick) are not the player's.
        engine.onDraw = [&] { engine.input().setButton("GameSide", true); };
        // The script has no quit step and the limit is untilQuit, so this run ends when the clock
        // has handed out its last time.
        driver.run();
        original = driver.dump();
        recording = recorder.script();
        originalSamples = describe(samples());
        for (const std::string& e : events()) originalEvents += e + " ";
        EXPECT_EQ(engine.input().glyph("Auto"), "B");
    }
    ASSERT_EQ(recording["frameTimes"].size(), times.size());
    for (const json& step : recording["steps"]) {
        // A step that was placed by time must come back placed by frame, so that the replay does
        // not depend on comparing accumulated times again.
        EXPECT_FALSE(step.contains("at")) << step;
        EXPECT_NE(step.value("hold", ""), "GameSide") << "written during a frame";
    }
    EXPECT_EQ(recording["profile"]["LicznikKasy"], 40);

    // Both lists still hold the first run's entries; without clearing them the comparison below
    // would see the two runs joined.
    samples().clear();
    events().clear();
    TestWorld world;
    Engine& engine = world.engine();
    Script replay = Script::fromJson(recording, "session.json");
    // Same order as in the recorded run: prepare first, then the scene, so objects start up with
    // the profile already in place.
    replay.prepare(engine);
    world.load(scene());
    RecordedClock clock(replay.frameTimes());
    FrameDriver driver(engine, clock, &replay);
    driver.run();
    const json replayed = driver.dump();
    EXPECT_EQ(describe(samples()), originalSamples);
    std::string replayEvents;
    for (const std::string& e : events()) replayEvents += e + " ";
    EXPECT_EQ(replayEvents, originalEvents);
    // The last scripted step is at frame 9, but twelve times were recorded, so the frame count
    // must reach 12.
    EXPECT_EQ(replayed["frame"], times.size()) << "the run ends with the recorded times, not with the steps";
    EXPECT_EQ(replayed["time"], original["time"]);
    EXPECT_EQ(replayed["snapshots"], original["snapshots"]);
    EXPECT_EQ(replayed["profile"], original["profile"]);
    EXPECT_EQ(engine.input().glyph("Auto"), "B");
    EXPECT_TRUE(engine.input().usingController());
    ASSERT_EQ(engine.input().touches().size(), 1u);
    // Set once at frame 4 and never repeated by the device, so it is here only if the touch list
    // itself was recorded.
    EXPECT_EQ(engine.input().touches()[0].id, 2);
}

TEST(Replays, AQuitThatEndedTheSessionEndsTheReplayAtTheSameFrame) {
    registerProbe();
    json recording;
    {
        TestWorld world;
        ReplayRecorder recorder;
        // No script drives this session, so everything in the recording comes from the hook and
        // the clock.
        recorder.begin(world.engine(), nullptr);
        world.load(scene());
        FixedClock clock;
        FrameDriver driver(world.engine(), clock, nullptr, FrameLimits{.untilQuit = true});
        driver.setRecorder(&recorder);
        driver.setHooks({.beforeFrame = [&](float) {
            // The quit is requested before the frame with index 6 runs. That frame still
            // completes, which makes seven frames in all.
            if (world.engine().framesRun() == 6) world.engine().quit();  // the window closed
        }});
        driver.run();
        EXPECT_EQ(world.engine().framesRun(), 7u);
        recording = recorder.script();
    }
    TestWorld world;
    Script replay = Script::fromJson(recording, "session.json");
    world.load(scene());
    RecordedClock clock(replay.frameTimes());
    FrameDriver driver(world.engine(), clock, &replay);
    driver.run();
    EXPECT_EQ(world.engine().framesRun(), 7u);
    // The frame count alone could also be met by running out of recorded times; this shows that
    // the quit itself was replayed.
    EXPECT_TRUE(world.engine().quitRequested());
}

// A 100x100 button right of the middle that pings the probe: where the pointer hits it depends
// on the window's size and on the interface's size.
json buttonScene() {
    // onClick takes a list of bindings, so even a single one is wrapped in an array.
    json ping = json::array({{{"ref", "probe"}, {"component", "Probe"}, {"op", "Ping"}}});
    json button = {
        {"id", "button"},
        {"name", "Button"},
        {"components",
         {{{"type", "RectTransform"}, {"anchoredPosition", {200, 0}}}, {{"type", "Button"}, {"onClick", ping}}}}};
    return {{"name", "Replayed"},
            {"objects",
             {{{"id", "probe"}, {"name", "Probe"}, {"components", {{{"type", "Probe"}}}}},
              {{"id", "canvas"}, {"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}}, {"children", {button}}}}}};
}

// Each recorded setting decides whether the clicks land. Without the 1.5 scale the button would
// span 790..890 reference points (640 + 200, plus and minus 50) and a pointer at 950 would miss
// it.
TEST(Replays, TheWindowsSizeThePlayersSettingsAndBindingsAndPhoneModeReplayAsTheyWere) {
    registerProbe();
    // At 1.5 times the interface's size the button spans 865..1015 reference points across.
    auto device = [](Input& in, uint64_t frame) {
        switch (frame) {
            case 0: in.setScreenSize({2560, 1440}); break;
            case 2: in.setPointer({1900, 720}, true); break;  // 950, 360 in reference points
            case 4: in.setPointer({1900, 720}, false); break;
            // From here 950 pixels is also 950 reference points. If the replay kept the 2560 wide
            // window, the same pixel would be point 475, left of the button.
            case 5: in.setScreenSize({1280, 720}); break;  // the player made the window smaller
            case 6: in.setPointer({950, 360}, true); break;
            case 7: in.setPointer({950, 360}, false); break;
            default: break;
        }
    };
    events().clear();
    json recording;
    std::string originalEvents;
    // Copied out of the block because the first engine is gone by the time the replay is compared
    // with it.
    InputBindings bindings;
    {
        TestWorld world;
        Engine& engine = world.engine();
        engine.input().setMobile(true);
        ReplayRecorder recorder;
        // Begins before the settings and bindings are edited, so the recording must pick up values
        // that change between begin and the first frame.
        recorder.begin(engine, nullptr);
        recorder.pause();
        world.load(buttonScene());
        recorder.resume();
        // What the window reads from the player's files before its first frame.
        engine.userSettings().values().uiScale = 1.5f;
        engine.userSettings().values().minimap = false;
        engine.userSettings().changed();
        engine.bindings().values().keyButtons["q"] = "Jump";
        engine.bindings().changed();
        bindings = engine.bindings().values();
        FixedClock clock;
        // Ten frames reach past the last pointer event at frame 7, and the session ends by the
        // limit, without a quit.
        FrameDriver driver(engine, clock, nullptr, FrameLimits{.frames = 10});
        driver.setRecorder(&recorder);
        driver.setHooks({.beforeFrame = [&](float) { device(engine.input(), engine.framesRun()); }});
        driver.run();
        recording = recorder.script();
        for (const std::string& e : events()) originalEvents += e + " ";
    }
    // Checked first with ASSERT: if the session never clicked, two empty strings would match and
    // the comparison below would prove nothing. The click counts on the frame of the release, 4
    // and 7.
    ASSERT_EQ(originalEvents, "ping@4 ping@7 ") << "the session itself clicked the button twice";
    EXPECT_EQ(recording["mobile"], true);
    EXPECT_EQ(recording["settings"]["uiScale"], 1.5);

    events().clear();
    TestWorld world;
    Engine& engine = world.engine();
    // Going through text and back shows that the recording survives being written to a file, not
    // only being passed on in memory.
    Script replay = Script::fromJson(json::parse(recording.dump()), "session.json");
    replay.prepare(engine);
    world.load(buttonScene());
    RecordedClock clock(replay.frameTimes());
    FrameDriver driver(engine, clock, &replay);
    driver.run();
    std::string replayEvents;
    for (const std::string& e : events()) replayEvents += e + " ";
    EXPECT_EQ(replayEvents, originalEvents);
    // Nothing in this second world calls setMobile, so the value can only come from the recording.
    EXPECT_TRUE(engine.input().mobile());
    EXPECT_EQ(engine.input().screenSize().x, 1280);
    EXPECT_FALSE(engine.userSettings().values().minimap);
    EXPECT_EQ(engine.bindings().values().keyButtons, bindings.keyButtons);
}

// Covers a scale out of range, sections of the wrong type, and window sizes with a zero width, a
// missing height or text in place of two numbers. All must fail while parsing, before an engine is
// involved.
TEST(Replays, ARecordingsSettingsAndWindowSizeAreChecked) {
    const char* bad[] = {
        R"({"settings": {"uiScale": 9}})",
        R"({"settings": [1]})",
        R"({"bindings": "q"})",
        R"({"mobile": 1})",
        R"({"steps": [{"frame": 0, "screen": [0, 720]}]})",
        R"({"steps": [{"frame": 0, "screen": [1280]}]})",
        R"({"steps": [{"frame": 0, "screen": "1280x720"}]})",
    };
    for (const char* text : bad) EXPECT_THROW(Script::fromJson(json::parse(text), "bad.json"), ScriptError) << text;
}

}  // namespace
}  // namespace miasto::test
