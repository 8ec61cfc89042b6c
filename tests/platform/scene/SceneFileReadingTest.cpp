// Scene files are read by a fast parser straight into the scene, and handed to the general reading
// for anything it leaves to that one. Both readings must build the same scene and refuse the same
// files with the same words: each file here is loaded both ways and the outcomes compared.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/core/JsonLimits.h"
#include "platform/engine/Dump.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/TestComponents.h"
#include "platform/scene/TestWorld.h"

namespace miasto::test {
namespace {

// Writes scene texts to a temporary folder, loads each through loadSceneFile and again through the
// general parser alone, and compares the two results as strings. A result is either a dump of the
// built objects or the words of the refusal, so a difference in a value or in a message fails
// alike. lastSceneReading() tells which parser did the work in loadSceneFile: the tests demand the
// fast one for plain files and the general one for refused files. This helper opens in binary so
// that bytes such as a byte order mark reach the parser unchanged.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The scene's objects as dumped, or the refusal.
std::string outcome(const std::function<std::unique_ptr<Scene>()>& load) {
    // Only a SceneLoadError counts as a refusal; another exception escapes and fails the test. The
    // scene is turned into text here because it is gone once this function returns.
    try {
        auto scene = load();
        return "built: " + dumpObjects(*scene).dump();
    } catch (const SceneLoadError& e) {
        return std::string("refused: ") + e.what();
    }
}

// The general reading on its own, as files were read before the fast one.
std::unique_ptr<Scene> readGenerally(const std::string& path, Time* time) {
    // The words of this refusal are compared with those of loadSceneFile, so the path, the "not
    // valid JSON" part and the parser's reason must keep the same form in both places.
    std::string why;
    auto doc = parseJsonText(fileText(path), &why);
    if (!doc) throw SceneLoadError(path + ": not valid JSON: " + why);
    return loadSceneJson(*doc, path, Services{}, time);
}

class SceneFileReading : public ::testing::Test {
protected:
    void SetUp() override {
        registerAllComponents();
        registerTestComponents();
    }
    // Loads the file both ways; returns how loadSceneFile read it.
    SceneReading expectSameOutcome(const std::string& path, const std::string& what) {
        // Both loads get the same path, since it appears in the refusal text; two different file
        // names would make equal outcomes look different.
        std::string fast = outcome([&] { return loadSceneFile(path, Services{}, &time); });
        // Asked for straight after the fast load, before the general one runs, so that it tells of
        // loadSceneFile's work and nothing later.
        SceneReading reading = lastSceneReading();
        std::string general = outcome([&] { return readGenerally(path, &time); });
        EXPECT_EQ(fast, general) << what;
        return reading;
    }
    Time time;
    TempDir dir;
};

// The argument is pasted in as raw JSON, brackets included, so a case can pass a broken value. The
// layer table knows only "Cars", which makes a name such as "Boats" an unknown layer.
std::string withObjects(const std::string& objects) {
    return R"({"name": "Street", "layers": {"Cars": 10}, "physics": {"gravity": [0, -20, 0]}, "objects": )" + objects +
        "}";
}

// Makes lists inside each other: nested(2) gives "[[]]". A depth of 0 gives no text at all, which
// is not a JSON value.
std::string nested(int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += "[";
    for (int i = 0; i < depth; ++i) s += "]";
    return s;
}

TEST_F(SceneFileReading, PlainFilesAndTemplateCopiesAreReadFastAndBuildWhatTheGeneralReadingBuilds) {
    // Packs in the cases a fast reader could get wrong. The id "door" occurs in two templates and
    // in the scene, and a reference to it must find the one in its own surroundings, while
    // "car1/door" reaches into an instance. "rec" and "car2" are referred to before they appear.
    // The depot template holds an instance of another template, overrides address a child by id or
    // the instance's root by an empty key, and numbers come in forms such as 3.0 for a
    // whole-number field and 1e0.
    const std::string street = R"({
      "name": "Street", "layers": {"Cars": 10},
      "physics": {"fixedDeltaTime": 0.01, "gravity": [0, -20, 0], "ignoreLayerCollisions": [["Cars", 3]]},
      "templates": [{"id": "car", "name": "Car",
                     "components": [{"type": "Holder", "count": 1, "part": {"ref": "door"}, "outside": {"ref": "garage"}}],
                     "children": [{"id": "door", "name": "Door", "components": [{"type": "Holder", "part": {"ref": "car"}}]}]},
                    {"id": "bike", "name": "Bike", "layer": 3,
                     "components": [{"type": "Holder", "fields": {"part": {"ref": "door"}}, "parts": [{"ref": "seat"}, {"ref": "bike"}]}],
                     "children": [{"id": "door", "children": [{"id": "seat", "components": [{"type": "Holder", "outside": {"ref": "door"}}]}]}]},
                    {"id": "depot", "name": "Depot", "children": [{"id": "spare", "instance": "bike"}]}],
      "objects": [
        {"id": "garage", "name": "Garage", "tag": "Shop", "layer": "Cars", "active": false,
         "position": [1, 2.5, -3], "rotation": [0, 90, 0], "scale": [2, 1e0, 0.5], "overrides": {},
         "components": [{"type": "Holder", "enabled": false, "count": 3.0, "speed": -2, "flag": true, "note": "caf\u00e9",
                         "offset": [1e2, -0.25, 7], "part": {"ref": "car1/door"}, "outside": null,
                         "recorder": {"ref": "rec"}, "parts": [{"ref": "garage"}, null, {"ref": "car2"}]},
                        {"type": "Recorder"}],
         "children": [{"name": "Kid", "layer": 4, "children": [{"id": "rec", "components": [{"type": "Recorder"}]}]}]},
        {"id": "car1", "instance": "car", "position": [4, 0, 2],
         "overrides": {"door": {"Holder": {"count": 9}, "active": false}, "": {"name": "RedCar"}}},
        {"id": "car2", "instance": "car"},
        {"name": "ByName", "components": [{"type": "Holder", "fields": {"count": 4}, "speed": 0.5}]},
        {"id": "door", "name": "FrontDoor", "components": [{"type": "Holder", "part": {"ref": "door"}}]},
        {"id": "yard", "children": [{"id": "depot1", "instance": "depot"}]}
      ]})";
    // Equal outcomes are not enough: if loadSceneFile had quietly fallen back, the general reading
    // would be compared with itself.
    EXPECT_EQ(expectSameOutcome(dir.write("Street.json", street), "street"), SceneReading::Fast);
    // A full-size scene from the source tree, so a component or field added there that the fast
    // parser can't take shows up as a failure here.
    EXPECT_EQ(expectSameOutcome(std::string(MIASTO_SOURCE_DIR) + "/scenes/MiastoBeta.json", "the city"),
              SceneReading::Fast);
}

TEST_F(SceneFileReading, FilesTheGeneralReadingRefusesAreRefusedWithTheSameWords) {
    // The faults lie at different depths: in the JSON itself, in keys and types, in value ranges
    // and in references. 3000000000 is valid JSON but above the 2147483647 that a 32-bit int can
    // hold. "door" does exist in one case, but in another template, where a reference must not
    // reach.
    const std::vector<std::pair<const char*, std::string>> files = {
        {"not JSON", R"({ "objects": [ { "id": "a", } ] )"},
        {"empty", ""},
        {"a list at the top", "[]"},
        {"trailing text", withObjects("[]") + " x"},
        {"unknown scene key", R"({"objects": [], "weather": 1})"},
        {"unknown object key", withObjects(R"([{"id": "a", "colour": 1}])")},
        {"unknown component", withObjects(R"([{"id": "a", "components": [{"type": "Nope"}]}])")},
        {"unknown field", withObjects(R"([{"id": "a", "components": [{"type": "Holder", "size": 1}]}])")},
        {"1.5 for int", withObjects(R"([{"id": "a", "components": [{"type": "Holder", "count": 1.5}]}])")},
        {"int too large", withObjects(R"([{"id": "a", "components": [{"type": "Holder", "count": 3000000000}]}])")},
        {"bool for float", withObjects(R"([{"id": "a", "components": [{"type": "Holder", "speed": true}]}])")},
        {"short vector", withObjects(R"([{"id": "a", "components": [{"type": "Holder", "offset": [1, 2]}]}])")},
        {"unknown ref",
         withObjects(R"([{"id": "a", "components": [{"type": "Holder", "parts": [null, {"ref": "b"}]}]}])")},
        {"ref to a template",
         withObjects(R"([{"id": "a", "components": [{"type": "Holder", "part": {"ref": "t"}}]}])")},
        {"duplicate id", withObjects(R"([{"id": "a"}, {"id": "b", "children": [{"id": "a"}]}])")},
        {"bad layer", withObjects(R"([{"id": "a", "layer": "Boats"}])")},
        {"layer out of range", withObjects(R"([{"id": "a", "layer": 40}])")},
        {"active as a number", withObjects(R"([{"id": "a", "active": 1}])")},
        {"object not an object", withObjects(R"([{"id": "a", "children": [3]}])")},
        {"instance of nothing", withObjects(R"([{"id": "a", "instance": "nope"}])")},
        {"a template's id reused inside it",
         R"({"templates": [{"id": "t", "children": [{"id": "t"}]}], "objects": []})"},
        {"a ref to another template's part",
         R"({"templates": [{"id": "t", "children": [{"id": "door"}]},
                           {"id": "u", "components": [{"type": "Holder", "part": {"ref": "door"}}]}], "objects": []})"},
        {"a template without an id", R"({"templates": [{"name": "T"}], "objects": []})"},
        {"lone surrogate", withObjects(R"([{"id": "a", "name": "\ud800"}])")},
        {"too deep", withObjects(R"([{"id": "a", "components": [{"type": "Holder", "note": )" + nested(205) + "}]}])")},
        {"bad physics", R"({"physics": {"gravity": [0, 1]}, "objects": []})"},
    };
    for (const auto& [what, text] : files) {
        // Each case overwrites the same file, which is fine because both loads are done before the
        // next text is written.
        SceneReading reading = expectSameOutcome(dir.write("Bad.json", text), what);
        // A refusal has to come out of the general reading, so the fast parser must hand a bad
        // file over instead of wording an error itself.
        EXPECT_EQ(reading, SceneReading::General) << what;
    }
}

// What JSON allows but a reading could take two ways: keys given twice (the last one counts),
// numbers at the edges of their kinds, nesting at the limit.
TEST_F(SceneFileReading, ValuesAtTheEdgesReadTheSameBothWays) {
    // The depth named in a case counts five levels around the note: the scene, the object list,
    // the object, its component list and the component. So nested(195) reaches 200 and nested(196)
    // reaches 201. Among the numbers, 1e-50 is too small for a float but not for a double, 3.4e38
    // lies just inside the float range and 1e39 outside it, and 1e400 is beyond double as well.
    // 18446744073709551615 is the largest unsigned 64-bit value, aimed at an int field.
    const std::vector<std::pair<const char*, std::string>> files = {
        {"object key twice", withObjects(R"([{"id": "a", "name": "First", "name": "Second"}])")},
        {"field twice", withObjects(R"([{"components": [{"type": "Holder", "count": 1, "count": 2}]}])")},
        {"scene key twice", R"({"name": "A", "name": "B", "objects": []})"},
        {"template id twice",
         R"({"templates": [{"id": "t", "name": "First"}, {"id": "t", "name": "Second", "children": [{"id": "c"}]}],
             "objects": [{"id": "a", "instance": "t"}]})"},
        {"template id key twice",
         R"({"templates": [{"id": "t", "id": "u"}], "objects": [{"id": "a", "instance": "u"}]})"},
        {"ref key twice",
         withObjects(R"([{"id": "a", "components": [{"type": "Holder", "part": {"ref": "x", "ref": "a"}}]}])")},
        {"negative zero",
         withObjects(R"([{"position": [-0, -0.0, 0], "components": [{"type": "Holder", "speed": -0, "count": -0}]}])")},
        {"huge whole number",
         withObjects(R"([{"components": [{"type": "Holder", "speed": 123456789012345678901234567890}]}])")},
        {"largest unsigned", withObjects(R"([{"components": [{"type": "Holder", "count": 18446744073709551615}]}])")},
        {"tiny and huge floats", withObjects(R"([{"position": [1e-50, 3.4e38, 1e-320]}])")},
        {"out of float range", withObjects(R"([{"position": [1e39, 0, 0]}])")},
        {"float beyond double", withObjects(R"([{"position": [1e400, 0, 0]}])")},
        {"byte order mark", "\xEF\xBB\xBF" + withObjects("[]")},
        {"nesting 195 deep", withObjects(R"([{"components": [{"type": "Holder", "note": )" + nested(190) + "}]}])")},
        {"nesting 198 deep", withObjects(R"([{"components": [{"type": "Holder", "note": )" + nested(193) + "}]}])")},
        {"nesting 199 deep", withObjects(R"([{"components": [{"type": "Holder", "note": )" + nested(194) + "}]}])")},
        {"nesting 200 deep", withObjects(R"([{"components": [{"type": "Holder", "note": )" + nested(195) + "}]}])")},
        {"nesting 201 deep", withObjects(R"([{"components": [{"type": "Holder", "note": )" + nested(196) + "}]}])")},
        {"escaped names", withObjects(R"([{"name": "a\"b\\c\n\u0041\ud83d\ude97"}])")},
    };
    // Which parser was used is left open here and the returned value ignored: these files may go
    // either way, accepted or refused, as long as both readings agree.
    for (const auto& [what, text] : files) expectSameOutcome(dir.write("Edge.json", text), what);
}

}  // namespace
}  // namespace miasto::test
