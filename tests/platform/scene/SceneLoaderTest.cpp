// Scene files: what the loader refuses (naming file, object, component and field), and template
// instances with their ids and overrides.
#include <gtest/gtest.h>

#include "platform/scene/SceneLoader.h"
#include "platform/scene/TestComponents.h"
#include "platform/scene/TestWorld.h"

namespace miasto::test {
namespace {

class SceneLoader : public ::testing::Test {
protected:
    void SetUp() override {
        registerTestedTypes();
        registerTestComponents();
    }
    Time time;
};

struct Refusal {
    const char* what;
    const char* objects;  // the "objects" list, as JSON text
    std::vector<std::string> mentions;
};

// WithParamInterface is used rather than TestWithParam because the fixture already derives from
// testing::Test; a second Test base would make its members ambiguous.
class SceneRefusals : public SceneLoader, public ::testing::WithParamInterface<Refusal> {};

TEST_P(SceneRefusals, TheErrorNamesTheFileTheObjectTheComponentAndTheField) {
    const Refusal& c = GetParam();
    // The case text is parsed outside the try, so a typo in it fails the test as a parser error
    // instead of passing for a refusal. Cars is the one declared layer, which makes Boats an
    // unknown name in a file that does have layers.
    json doc = {{"name", "Bad"}, {"layers", {{"Cars", 10}}}, {"objects", json::parse(c.objects)}};
    try {
        loadSceneJson(doc, "bad.json", Services{}, &time);
        FAIL() << c.what << " was accepted";
    } catch (const SceneLoadError& e) {
        std::string msg = e.what();
        EXPECT_EQ(msg.rfind("bad.json", 0), 0u) << msg;
        for (const auto& m : c.mentions)
            EXPECT_NE(msg.find(m), std::string::npos) << c.what << ": " << msg << " lacks " << m;
    }
}

// List entries are counted from 0: in the bad list the null gets by and the ghost reference after
// it is reported as entry 1. Ids must be unique over the whole tree, so the a below b clashes with
// the top-level a. An object without an id is named by its path of names, as in Root/Kid.
INSTANTIATE_TEST_SUITE_P(
    Files, SceneRefusals,
    ::testing::Values(
        Refusal{"unknown object key", R"([{"id": "a", "colour": 1}])", {"'a'", "colour"}},
        Refusal{"unknown component type", R"([{"id": "a", "components": [{"type": "Nope"}]}])", {"'a'", "Nope"}},
        Refusal{"unknown field",
                R"([{"id": "a", "components": [{"type": "Holder", "size": 1}]}])",
                {"'a'", "Holder", "size"}},
        Refusal{"string for int",
                R"([{"id": "a", "components": [{"type": "Holder", "count": "x"}]}])",
                {"'a'", "Holder", "count"}},
        Refusal{"1.5 for int",
                R"([{"id": "a", "components": [{"type": "Holder", "count": 1.5}]}])",
                {"'a'", "Holder", "count", "1.5"}},
        Refusal{"bool for float",
                R"([{"id": "a", "components": [{"type": "Holder", "speed": true}]}])",
                {"'a'", "Holder", "speed"}},
        Refusal{"number for string",
                R"([{"id": "a", "components": [{"type": "Holder", "note": 3}]}])",
                {"'a'", "Holder", "note"}},
        Refusal{"short vector",
                R"([{"id": "a", "components": [{"type": "Holder", "offset": [1, 2]}]}])",
                {"'a'", "Holder", "offset"}},
        Refusal{"unknown ref id",
                R"([{"id": "a", "components": [{"type": "Holder", "part": {"ref": "ghost"}}]}])",
                {"'a'", "Holder", "part", "ghost"}},
        Refusal{"ref to an object without the component",
                R"([{"id": "a", "components": [{"type": "Holder", "recorder": {"ref": "a"}}]}])",
                {"'a'", "Holder", "recorder"}},
        Refusal{"bad entry in a list",
                R"([{"id": "a", "components": [{"type": "Holder", "parts": [null, {"ref": "ghost"}]}]}])",
                {"'a'", "Holder", "parts", "entry 1", "ghost"}},
        Refusal{"duplicate id", R"([{"id": "a"}, {"id": "b", "children": [{"id": "a"}]}])", {"'a'", "twice"}},
        Refusal{"bad layer name", R"([{"id": "a", "layer": "Boats"}])", {"'a'", "layer", "Boats"}},
        Refusal{"layer out of range", R"([{"id": "a", "layer": 40}])", {"'a'", "layer", "40"}},
        Refusal{"wrong kind of active", R"([{"id": "a", "active": 1}])", {"'a'", "active"}},
        Refusal{
            "child without id",
            R"([{"id": "a", "name": "Root", "children": [{"name": "Kid", "components": [{"type": "Holder", "flag": 2}]}]}])",
            {"Root/Kid", "Holder", "flag"}},
        Refusal{"instance of an unknown template", R"([{"id": "a", "instance": "nope"}])", {"'a'", "nope"}}));

TEST_F(SceneLoader, InvalidJsonIsRefusedNamingTheFile) {
    TempDir dir;
    // Two faults in one text: the comma before the closing brace, and the outer object that is
    // never closed.
    std::string path = dir.write("Broken.json", std::string("{ \"objects\": [ { \"id\": \"a\", } ] "));
    try {
        loadSceneFile(path, Services{}, &time);
        FAIL() << "invalid JSON was accepted";
    } catch (const SceneLoadError& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("JSON"), std::string::npos);
    }
}

TEST_F(SceneLoader, ABrokenSceneRequestedAtRunTimeLoadsNothingAndTheCurrentSceneGoesOn) {
    TestWorld w(
        {{"name", "Good"}, {"objects", {{{"id", "a"}, {"name", "A"}, {"components", {{{"type", "Holder"}}}}}}}});
    // Broken reuses the id a, so finding a afterwards does not show by itself which scene is
    // running; the scene name checked below tells the two apart.
    w.add({{"name", "Broken"}, {"objects", {{{"id", "a"}, {"components", {{{"type", "Holder"}, {"count", "x"}}}}}}}});
    // True does not mean the scene is good. The request is taken, and the load behind it can still
    // fail, which has to leave the running scene in place.
    EXPECT_TRUE(w.engine().loadScene("Broken"));
    w.frames(2);
    EXPECT_EQ(w.scene().name(), "Good");
    EXPECT_NE(w.comp<Holder>("a"), nullptr);
    EXPECT_TRUE(logged("Broken.json", LogLevel::Error));
    EXPECT_FALSE(w.engine().loadScene("../Good"));  // a name never reaches outside the folder
}

TEST_F(SceneLoader, TemplateInstancesGetPrefixedIdsRemappedReferencesAndTheirOverrides) {
    // The references cover three cases: the root points at its child, the child points back at the
    // root by the template's own id, and outside names an object that is not part of the template.
    json car = {{"id", "car"},
                {"name", "Car"},
                {"components",
                 {{{"type", "Holder"}, {"count", 1}, {"part", {{"ref", "door"}}}, {"outside", {{"ref", "garage"}}}}}},
                {"children",
                 {{{"id", "door"},
                   {"name", "Door"},
                   {"components", {{{"type", "Holder"}, {"count", 5}, {"part", {{"ref", "car"}}}}}}}}}};
    // car1 overrides values on its root and on door while car2 overrides nothing, so car2 shows
    // whether an override leaked into the template or into another instance.
    json doc = {
        {"name", "Street"},
        {"templates", {car}},
        {"objects",
         {{{"id", "garage"}, {"name", "Garage"}},
          {{"id", "car1"},
           {"instance", "car"},
           {"position", {4, 0, 2}},
           {"overrides", {{"door", {{"Holder", {{"count", 9}}}, {"active", false}}}, {"", {{"name", "RedCar"}}}}}},
          {{"id", "car2"}, {"instance", "car"}}}}};
    auto scene = loadSceneJson(doc, "street.json", Services{}, &time);

    GameObject* car1 = scene->findById("car1");
    GameObject* door1 = scene->findById("car1/door");
    GameObject* car2 = scene->findById("car2");
    GameObject* door2 = scene->findById("car2/door");
    // The checks below dereference all four, so a missing id has to end the test here.
    ASSERT_TRUE(car1 && door1 && car2 && door2);
    EXPECT_FALSE(car1->isTemplate());
    EXPECT_EQ(car1->name(), "RedCar");
    EXPECT_EQ(car2->name(), "Car");
    EXPECT_EQ(car1->transform().position(), Vec3(4, 0, 2));
    EXPECT_EQ(door1->parent(), car1);
    EXPECT_FALSE(door1->activeSelf());
    EXPECT_TRUE(door2->activeSelf());
    // The override replaces the template's 5 on car1's door alone; car2's door keeps it.
    EXPECT_EQ(door1->getComponent<Holder>()->count, 9);
    EXPECT_EQ(door2->getComponent<Holder>()->count, 5);
    // References to ids inside the template are rewritten per instance: door becomes car1/door or
    // car2/door, and the template's id car becomes the instance's own id. Without this the two
    // cars could not each point at their own door.
    EXPECT_EQ(car1->getComponent<Holder>()->part.get(), door1);
    EXPECT_EQ(car2->getComponent<Holder>()->part.get(), door2);
    EXPECT_EQ(door1->getComponent<Holder>()->part.get(), car1);
    // garage is not an id inside the template, so it is looked up unchanged and both cars share
    // the one object.
    EXPECT_EQ(car1->getComponent<Holder>()->outside.get(), scene->findById("garage"));
    EXPECT_EQ(car2->getComponent<Holder>()->outside.get(), scene->findById("garage"));
}

TEST_F(SceneLoader, OverridesOfMissingObjectsOrComponentsAreRefused) {
    json tpl = {{"id", "car"}, {"children", {{{"id", "door"}}}}};
    // The first names an object the template lacks. The second names door, which exists but has no
    // Holder: an override may change a component but not add one.
    for (const char* overrides : {R"({"window": {"name": "W"}})", R"({"door": {"Holder": {"count": 1}}})"}) {
        json doc = {{"templates", {tpl}},
                    {"objects", {{{"id", "car1"}, {"instance", "car"}, {"overrides", json::parse(overrides)}}}}};
        EXPECT_THROW(loadSceneJson(doc, "street.json", Services{}, &time), SceneLoadError) << overrides;
    }
}

TEST_F(SceneLoader, TwoTemplatesMayUseTheSameIdsInsideThem) {
    // Both templates contain the id body, and each has two children without any id, which must not
    // count as duplicates of each other.
    auto withBody = [](const std::string& id) {
        return json{{"id", id},
                    {"name", id},
                    {"components", {{{"type", "Holder"}, {"part", {{"ref", "body"}}}}}},
                    {"children",
                     json::array({{{"id", "body"}, {"name", "Body"}}, {{"name", "NoId"}}, {{"name", "NoIdEither"}}})}};
    };
    json doc = {{"name", "Yard"},
                {"templates", {withBody("hover"), withBody("wheeled")}},
                {"objects", {{{"id", "h1"}, {"instance", "hover"}}, {{"id", "w1"}, {"instance", "wheeled"}}}}};
    auto scene = loadSceneJson(doc, "yard.json", Services{}, &time);
    // A template can be looked up by its own id, and its children with that id as a prefix, which
    // is what keeps the two body objects apart.
    GameObject* hover = scene->findById("hover");
    ASSERT_TRUE(hover && scene->findById("hover/body") && scene->findById("wheeled/body"));
    EXPECT_EQ(hover->getComponent<Holder>()->part.get(), scene->findById("hover/body"));
    // A copy made from the template at run time points inside itself.
    GameObject* copy = scene->instantiate(*hover);
    // body is the first child listed in the template, so child(0) is the copy's own body. A
    // reference left on hover/body would tie the copy to the template.
    EXPECT_EQ(copy->getComponent<Holder>()->part.get(), copy->child(0));
    EXPECT_EQ(scene->findById("w1")->getComponent<Holder>()->part.get(), scene->findById("w1/body"));
}

}  // namespace
}  // namespace miasto::test
