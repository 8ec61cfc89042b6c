// The headless runner's scripts: input edges, timing of steps, operations, clicks, set,
// teleport, snapshots, quit, and the scripts it refuses.
#include <gtest/gtest.h>

#include "platform/engine/Probe.h"

namespace miasto::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Several objects are arranged to make a wrong lookup visible. Mover sits under a moved and
// rotated parent, so its local and world positions differ. The inactive Twin is listed before the
// active one, so taking the first match by name would pick the wrong object. LockedButton has the
// same binding as Button but is below a CanvasGroup that is not interactable.
json scene() {
    json ping = {{"ref", "probe"}, {"component", "Probe"}, {"op", "Ping"}};
    return {{"name", "Scripted"},
            {"objects",
             {{{"id", "probe"}, {"name", "Probe"}, {"components", {{{"type", "Probe"}}, {{"type", "Holder"}}}}},
              {{"id", "base"},
               {"name", "Base"},
               {"position", {10, 0, 0}},
               {"rotation", {0, 90, 0}},
               {"children", {{{"id", "mover"}, {"name", "Mover"}}}}},
              {{"id", "twinOff"}, {"name", "Twin"}, {"active", false}},
              {{"id", "twinOn"}, {"name", "Twin"}},
              {{"id", "target"}, {"name", "Target"}},
              {{"id", "button"},
               {"name", "Button"},
               {"components", {{{"type", "RectTransform"}}, {{"type", "Button"}, {"onClick", {ping}}}}}},
              {{"id", "locked"},
               {"name", "Locked"},
               {"components", {{{"type", "CanvasGroup"}, {"interactable", false}}}},
               {"children",
                {{{"id", "lockedButton"},
                  {"name", "LockedButton"},
                  {"components", {{{"type", "RectTransform"}}, {{"type", "Button"}, {"onClick", {ping}}}}}}}}}}}};
}

class Scripts : public ::testing::Test {
protected:
    // Registration has to precede run, because parsing a script already checks component and
    // operation names. The two lists are static and would otherwise carry entries over from the
    // previous test.
    void SetUp() override {
        registerProbe();
        samples().clear();
        events().clear();
    }
    // Keeps the order the engine expects: parse, prepare, load the scene, run. Returns the final
    // state as JSON text. With the default limits the run ends once the last step's frame has run,
    // so a test that needs later frames passes a limit.
    std::string run(const json& script, FrameLimits limits = {}) {
        Script s = Script::fromJson(script, "test.json");
        s.prepare(world.engine());
        world.load(scene());
        return world.run(s, limits);
    }
    // Takes a pointer to one of the sample's bool members, so one helper serves held, down, up and
    // the key flags alike.
    std::vector<uint64_t> framesWhere(bool InputSample::*flag) {
        std::vector<uint64_t> out;
        for (const auto& s : samples())
            if (s.*flag) out.push_back(s.frame);
        return out;
    }
    TestWorld world;
};

FrameLimits frames(uint64_t n) {
    FrameLimits l;
    l.frames = n;
    return l;
}

TEST_F(Scripts, HoldReleaseAndTapGiveOneDownAndOneUpEdgeAndATapIsDownForExactlyOneFrame) {
    run({{"steps",
          {{{"frame", 2}, {"hold", "Auto"}}, {{"frame", 5}, {"release", "Auto"}}, {{"frame", 8}, {"tap", "Auto"}}}}},
        frames(12));
    // Hold at 2 and release at 5 give held frames 2, 3 and 4, with the up edge at 5, where the
    // button no longer counts as held. The tap at 8 is held for that frame alone, so its up edge
    // falls on 9.
    EXPECT_THAT(framesWhere(&InputSample::held), ElementsAre(2, 3, 4, 8));
    EXPECT_THAT(framesWhere(&InputSample::down), ElementsAre(2, 8));
    EXPECT_THAT(framesWhere(&InputSample::up), ElementsAre(5, 9));
}

TEST_F(Scripts, AnAxisHoldsItsValueUntilChangedAndKeysHaveTheirOwnEdges) {
    run({{"steps",
          {{{"frame", 1}, {"axis", "Vertical"}, {"value", 0.5}},
           {{"frame", 3}, {"axis", "Vertical"}, {"value", 0}},
           {{"frame", 1}, {"key", "w"}, {"down", true}},
           {{"frame", 3}, {"key", "w"}, {"down", false}},
           {{"frame", 5}, {"key", "w"}}}}},
        frames(7));
    std::vector<float> axis;
    for (const auto& s : samples()) axis.push_back(s.axis);
    // One value for each of the seven frames: 0 before the first step, 0.5 in frames 1 and 2, then
    // 0 again from frame 3 to the end.
    EXPECT_THAT(axis, ElementsAre(0, 0.5f, 0.5f, 0, 0, 0, 0));
    // The last step names a key without "down", which makes it a tap: held at 5 only, with the up
    // edge at 6.
    EXPECT_THAT(framesWhere(&InputSample::keyHeld), ElementsAre(1, 2, 5));
    EXPECT_THAT(framesWhere(&InputSample::keyDown), ElementsAre(1, 5));
    EXPECT_THAT(framesWhere(&InputSample::keyUp), ElementsAre(3, 6));
    EXPECT_TRUE(framesWhere(&InputSample::held).empty());  // keys and buttons are apart
}

TEST_F(Scripts, AStepRunsAtTheFirstFrameStartingAtOrAfterItsTimeOrAtItsFrameInFileOrder) {
    auto note = [](const char* text) {
        return json{{"ref", "probe"}, {"component", "Probe"}, {"op", "Note"}, {"arg", text}};
    };
    // The steps are deliberately out of time order, so the order of the notes comes from their due
    // frames and not from the file alone.
    run({{"steps",
          {{{"at", 1.0}, {"call", note("one-second")}},
           {{"at", 0.05}, {"call", note("at-0.05")}},
           {{"frame", 3}, {"call", note("frame-3")}},
           {{"at", 0.051}, {"call", note("at-0.051")}},
           {{"at", 0.016}, {"call", note("at-0.016")}},
           {{"at", 0}, {"call", note("at-0")}}}}});
    // Frame n starts at n/60 s. 0.016 is just under 1/60, so it runs at frame 1; 0.05 is exactly
    // 3/60, so frame 3; 0.051 has to wait for frame 4. at-0.05 and frame-3 share a frame and run
    // in file order.
    EXPECT_THAT(events(), ElementsAre("at-0@0", "at-0.016@1", "at-0.05@3", "frame-3@3", "at-0.051@4", "one-second@60"));
    EXPECT_EQ(world.engine().framesRun(), 61u);  // the run ends once the last step's frame has run
}

TEST_F(Scripts, AWaitBegunByAScriptStepLastsItsFullTimeFromThatFrame) {
    // The limit of 130 is needed: without it the run would end after frame 60, the last step's
    // frame, and the wait would never finish. One second at 60 frames per second puts the second
    // event at 120.
    run({{"steps", {{{"frame", 60}, {"call", {{"ref", "probe"}, {"component", "Probe"}, {"op", "WaitASecond"}}}}}}},
        frames(130));
    EXPECT_THAT(events(), ElementsAre("wait@60", "waited@120"));
}

TEST_F(Scripts, AClickRunsTheButtonsBindingsUnlessTheButtonTakesNoInput) {
    run({{"steps",
          {{{"frame", 2}, {"click", {{"ref", "button"}}}},
           {{"frame", 3}, {"click", {{"ref", "lockedButton"}}}},
           {{"frame", 4}, {"call", {{"name", "Probe"}, {"component", "Probe"}, {"op", "Ping"}}}}}}});
    // No ping@3: the click on the locked button is dropped with a warning, and the script carries
    // on to the next step. The call at frame 4 finds its object by name and not by id.
    EXPECT_THAT(events(), ElementsAre("ping@2", "ping@4"));
    EXPECT_TRUE(logged("LockedButton does not take input", LogLevel::Warning));
}

TEST_F(Scripts, SetWritesActiveFlagsAndFieldsAndTeleportMovesInTheWorld) {
    // The steps of frame 1 run in file order, so the write of "many" comes after the 12 and would
    // overwrite it if it were let through. Its type is checked only when the step runs, which is
    // why the script still parses.
    run({{"steps",
          {{{"frame", 1}, {"set", {{"ref", "target"}, {"active", false}}}},
           {{"frame", 1}, {"set", {{"ref", "probe"}, {"component", "Holder"}, {"field", "count"}, {"value", 12}}}},
           {{"frame", 1},
            {"set", {{"ref", "probe"}, {"component", "Holder"}, {"field", "part"}, {"value", {{"ref", "twinOff"}}}}}},
           {{"frame", 1}, {"set", {{"ref", "probe"}, {"component", "Holder"}, {"field", "count"}, {"value", "many"}}}},
           {{"frame", 2}, {"teleport", {{"name", "Mover"}, {"position", {1, 2, 3}}, {"rotation", {0, 45, 0}}}}},
           {{"frame", 2}, {"teleport", {{"name", "Twin"}, {"position", {7, 7, 7}}}}}}}});
    EXPECT_FALSE(world.obj("target")->activeSelf());
    auto* h = world.comp<Holder>("probe");
    EXPECT_EQ(h->count, 12);  // the refused write is logged and leaves the value
    EXPECT_TRUE(logged("Holder on Probe.count", LogLevel::Error));
    // A ref by id reaches an inactive object, unlike the choice by name, which prefers an active
    // one.
    EXPECT_EQ(h->part.get(), world.obj("twinOff"));
    // position() and eulerAngles() are in world space. The parent at (10, 0, 0) turned by 90
    // degrees means the teleport must convert to local values, and the tolerances absorb the
    // rounding of that conversion.
    Transform& m = world.obj("mover")->transform();
    EXPECT_NEAR(m.position().x, 1, 1e-4);
    EXPECT_NEAR(m.position().y, 2, 1e-4);
    EXPECT_NEAR(m.position().z, 3, 1e-4);
    EXPECT_NEAR(m.eulerAngles().y, 45, 1e-3);
    // Of two objects with the name, the active one is chosen.
    EXPECT_EQ(world.obj("twinOn")->transform().position(), Vec3(7, 7, 7));
    // Unmoved, so the teleport by name went to one object and not to both.
    EXPECT_EQ(world.obj("twinOff")->transform().position(), Vec3(0, 0, 0));
}

// A call whose argument has the wrong type is logged with what was wrong, not as an unknown error.
TEST_F(Scripts, ACallWithAnArgumentOfTheWrongTypeSaysWhatWasExpected) {
    // The operation exists, so the script parses; the number 5 is turned down only when the call
    // is made at frame 1.
    run({{"steps", {{{"frame", 1}, {"call", {{"ref", "probe"}, {"component", "Probe"}, {"op", "Note"}, {"arg", 5}}}}}}},
        frames(3));
    // Note would have added an event, so an empty list means that it never ran with a converted or
    // empty text.
    EXPECT_TRUE(events().empty());
    EXPECT_TRUE(logged("Probe", LogLevel::Error));
    EXPECT_TRUE(logged("a string", LogLevel::Error));
    EXPECT_FALSE(logged("unknown error", LogLevel::Error));
}

// A component that reaches through a none reference every frame: one line, naming the field.
class Needy : public Component {
public:
    Ref<GameObject> partner;  // required, left empty in the scene
    Ref<GameObject> spare;    // set
    void update() override { partner->setActive(true); }
    static void reflect(Reflector<Needy>& r) { r.field(FIELD(partner)).field(FIELD(spare)); }
};

// Ten frames reach through the empty reference ten times, yet one error line is allowed. Every
// error line is counted and checked, so an unrelated error fails the test too.
TEST(MissingReferences, AreLoggedOnceWithTheComponentAndTheField) {
    TestWorld world;
    TypeRegistry::instance().add<Needy>("Needy");
    world.load({{"name", "Needy"},
                {"objects",
                 {{{"id", "needy"},
                   {"name", "Needy"},
                   {"components", {{{"type", "Needy"}, {"spare", {{"ref", "needy"}}}}}}}}}});
    world.frames(10);
    int lines = 0;
    for (const LogLine& l : logging::captured())
        if (l.level == LogLevel::Error) {
            ++lines;
            EXPECT_THAT(l.text, HasSubstr("Needy"));
            EXPECT_THAT(l.text, HasSubstr("reference partner is none"));
        }
    EXPECT_EQ(lines, 1);
}

// The snapshot at 2 comes before the change at 3, so the two documents must disagree about the
// target. The step at 6 lies after the quit at 4 and must not run, even though a script normally
// runs to its last step.
TEST_F(Scripts, ASnapshotHoldsTheStateAtItsFrameAndQuitEndsTheRunThere) {
    std::string dump = run({{"steps",
                             {{{"frame", 2}, {"snapshot", "early"}},
                              {{"frame", 3}, {"set", {{"ref", "target"}, {"active", false}}}},
                              {{"frame", 4}, {"quit", true}},
                              {{"frame", 6}, {"call", {{"ref", "probe"}, {"component", "Probe"}, {"op", "Ping"}}}}}}});
    json d = json::parse(dump);
    EXPECT_EQ(d["frame"], 4);
    EXPECT_EQ(d["quit"], true);
    EXPECT_TRUE(events().empty());
    const json& early = d["snapshots"]["early"];
    EXPECT_EQ(early["frame"], 2);
    // A snapshot holds only the state, not the snapshots taken so far, so snapshots do not nest
    // inside each other.
    EXPECT_FALSE(early.contains("snapshots"));
    // Records a failure when the id is missing, because the returned false alone would satisfy the
    // EXPECT_FALSE below.
    auto activeOf = [](const json& doc, const std::string& id) {
        for (const json& o : doc["objects"])
            if (o["id"] == id) return o["active"].get<bool>();
        ADD_FAILURE() << id << " missing";
        return false;
    };
    EXPECT_TRUE(activeOf(early, "target"));
    EXPECT_FALSE(activeOf(d, "target"));
}

// No scene is loaded here: prepare alone has to write the profile and the ads answers, so that
// they are in place when a scene starts. The -5 shows that negative values are accepted.
TEST_F(Scripts, ProfileValuesAreWrittenBeforeTheSceneAndAdsAnswersAreSet) {
    Script s = Script::fromJson(
        {{"profile", {{"NumerDomu", 3}, {"LicznikKasy", -5}}}, {"ads", {{"ready", false}}}, {"steps", json::array()}},
        "test.json");
    s.prepare(world.engine());
    EXPECT_EQ(world.store().getInt("NumerDomu"), 3);
    EXPECT_EQ(world.store().getInt("LicznikKasy"), -5);
    EXPECT_FALSE(world.engine().ads().isReady("defaultVideo"));
}

// what labels the case in failure output; mentions is text the error message must contain, so a
// script refused for some other reason does not pass.
struct BrokenScript {
    const char* what;
    const char* script;
    const char* mentions;
};

// Deriving from Scripts brings in its SetUp, which registers Probe. Without it the unknown
// operation case would already fail on the component.
class BrokenScripts : public Scripts, public ::testing::WithParamInterface<BrokenScript> {};

TEST_P(BrokenScripts, AreRefusedWithAMessageNamingTheFileAndTheStep) {
    const BrokenScript& c = GetParam();
    // Caught by hand because the text of the message is checked as well as the type. An exception
    // of another type is not caught here and fails the test.
    try {
        Script::fromJson(json::parse(c.script), "broken.json");
        FAIL() << c.what << " was accepted";
    } catch (const ScriptError& e) {
        EXPECT_THAT(e.what(), HasSubstr("broken.json"));
        EXPECT_THAT(e.what(), HasSubstr(c.mentions)) << c.what;
    }
}

// Steps are counted from 0: in the case with two actions the first step is valid, since "quit":
// false still counts as its one action, and the error must name step 1. 4294967296 is 2 to the
// power of 32, one more than 32 bits can hold. The rotation cases cover an empty list, a short
// list and a bare number, because each could otherwise be read as a missing or partial rotation.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenScripts,
    ::testing::Values(
        BrokenScript{"unknown key in a step", R"({"steps": [{"at": 1, "hold": "Auto", "colour": 2}]})",
                     "unknown key 'colour'"},
        BrokenScript{"two actions in one step",
                     R"({"steps": [{"at": 0, "quit": false}, {"at": 1, "hold": "Auto", "tap": "Jump"}]})",
                     "step 1: a step does exactly one thing (2 given)"},
        BrokenScript{"no action", R"({"steps": [{"at": 1}]})", "exactly one thing"},
        BrokenScript{"unknown component type",
                     R"({"steps": [{"at": 1, "call": {"ref": "a", "component": "Nope", "op": "Go"}}]})", "Nope"},
        BrokenScript{"unknown operation",
                     R"({"steps": [{"at": 1, "call": {"ref": "a", "component": "Probe", "op": "Go"}}]})", "'Go'"},
        BrokenScript{
            "unknown field",
            R"({"steps": [{"at": 1, "set": {"ref": "a", "component": "Holder", "field": "size", "value": 1}}]})",
            "'size'"},
        BrokenScript{"both at and frame", R"({"steps": [{"at": 1, "frame": 2, "quit": true}]})", "exactly one of"},
        BrokenScript{"negative time", R"({"steps": [{"at": -1, "quit": true}]})", "'at'"},
        BrokenScript{"axis without value", R"({"steps": [{"at": 1, "axis": "Vertical"}]})", "value"},
        BrokenScript{"unknown top-level key", R"({"stepz": []})", "stepz"},
        BrokenScript{"profile value not whole", R"({"profile": {"LicznikKasy": 1.5}})", "LicznikKasy"},
        BrokenScript{"profile value beyond 32 bits", R"({"profile": {"LicznikKasy": 4294967296}})", "LicznikKasy"},
        BrokenScript{"unknown ads result", R"({"ads": {"result": "maybe"}})", "ads.result"},
        BrokenScript{"teleport rotation of no numbers",
                     R"({"steps": [{"at": 1, "teleport": {"ref": "a", "position": [0, 0, 0], "rotation": []}}]})",
                     "step 0: a teleport's 'rotation'"},
        BrokenScript{"teleport rotation too short",
                     R"({"steps": [{"at": 1, "teleport": {"ref": "a", "position": [0, 0, 0], "rotation": [1]}}]})",
                     "'rotation'"},
        BrokenScript{"teleport rotation as a number",
                     R"({"steps": [{"at": 1, "teleport": {"ref": "a", "position": [0, 0, 0], "rotation": 90}}]})",
                     "'rotation'"},
        BrokenScript{"teleport to words",
                     R"({"steps": [{"at": 1, "teleport": {"ref": "a", "position": ["x", 0, 0]}}]})", "'position'"},
        BrokenScript{"ref that is not a string", R"({"steps": [{"at": 1, "click": {"ref": 5}}]})", "step 0: 'click'"},
        BrokenScript{"name that is not a string",
                     R"({"steps": [{"at": 1, "teleport": {"name": ["P"], "position": [0, 0, 0]}}]})", "'teleport'"},
        BrokenScript{"tag that is not a string", R"({"steps": [{"at": 1, "set": {"tag": null, "active": true}}]})",
                     "'set'"},
        BrokenScript{"pointer down that is not true or false",
                     R"({"steps": [{"at": 1, "pointer": [1, 2], "down": 1}]})", "'down'"},
        BrokenScript{"a key name no key has", R"({"steps": [{"at": 1, "key": "Esc"}]})", "no key is called 'Esc'"},
        BrokenScript{
            "nesting past the limit",
            R"({"steps": [{"at": 1, "set": {"ref": "a", "component": "Holder", "field": "note", "value": [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}}]})",
            "nest"}));

TEST_F(Scripts, KeyNamesAreMatchedWithoutRegardToCase) {
    run({{"steps", {{{"frame", 1}, {"key", "W"}, {"down", true}}, {{"frame", 3}, {"key", "w"}, {"down", false}}}}},
        frames(5));
    EXPECT_THAT(framesWhere(&InputSample::keyHeld), ElementsAre(1, 2));
}

}  // namespace
}  // namespace miasto::test
