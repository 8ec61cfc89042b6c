// Scene files that are valid JSON but hostile or plainly broken: each one is refused with a
// message naming the file and what is wrong, and none of them crashes, overflows the stack or
// builds without bound.
#include <gtest/gtest.h>

#include "platform/scene/SceneLoader.h"
#include "platform/scene/TestComponents.h"
#include "platform/scene/TestWorld.h"

namespace miasto::test {
namespace {

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Children nested n deep below one object.
std::string nestedChildren(int n) {
    // One empty object sits at the bottom of n named ones, so the file holds n + 1 objects:
    // nestedChildren(2) gives N, N and the nameless one.
    return R"({"objects": [)" + repeat(R"({"name": "N", "children": [)", n) + "{}" + repeat("]}", n) + "]}";
}

// Templates t0..t<levels-1>, each holding `fan` instances of the next one.
std::string multiplyingTemplates(int levels, int fan) {
    // The text grows with levels times fan, but the objects it stands for grow by powers of fan.
    // With 8 levels and a fan of 10 the templates hold 70 instance entries, yet one copy of t0
    // would be 1 + 10 + ... + 10^7 = 11,111,111 objects.
    std::string t = R"({"templates": [)";
    for (int l = 0; l < levels; ++l) {
        t += R"({"id": "t)" + std::to_string(l) + R"(", "children": [)";
        // The last template gets no children, so the chain ends there and no instance names a
        // template that does not exist.
        if (l + 1 < levels)
            for (int i = 0; i < fan; ++i)
                t += std::string(i ? "," : "") + R"({"id": "c)" + std::to_string(i) + R"(", "instance": "t)" +
                    std::to_string(l + 1) + R"("})";
        t += "]}";
        if (l + 1 < levels) t += ",";
    }
    return t + R"(], "objects": [{"id": "city", "instance": "t0"}]})";
}

// Three templates, each a chain `depth` objects deep with an instance of the next at its bottom.
std::string deepInstanceChain(int depth) {
    // Each template alone is depth + 2 objects deep: its root, the chain and the leaf. An instance
    // becomes the root of the copied template, so with a depth of 60 the expanded k0 stacks 62 +
    // 61 + 61 = 184 levels, though no template nests deeper than 62 in the text.
    std::string t = R"({"templates": [)";
    for (int l = 0; l < 3; ++l) {
        std::string leaf = l < 2 ? R"({"id": "x", "instance": "k)" + std::to_string(l + 1) + R"("})" : "{}";
        t += R"({"id": "k)" + std::to_string(l) + R"(", "children": [)" + repeat(R"({"children": [)", depth) + leaf +
            repeat("]}", depth) + "]}" + (l < 2 ? "," : "");
    }
    return t + R"(], "objects": [{"id": "tower", "instance": "k0"}]})";
}

struct BadFile {
    const char* what;
    std::string text;
    std::vector<std::string> mentions;
};

class HostileScenes : public ::testing::TestWithParam<BadFile> {
protected:
    void SetUp() override {
        registerTestedTypes();
        registerTestComponents();
    }
    // The loader gets the address of this, so it sits in the fixture and outlives the scene a test
    // body loads.
    Time time;
};

TEST_P(HostileScenes, AreRefusedWithAMessageNamingTheFile) {
    const BadFile& c = GetParam();
    TempDir dir;
    // The text goes through a real file because a case such as 1e99999 cannot be built as a json
    // value first.
    std::string path = dir.write("Bad.json", c.text);
    // Only SceneLoadError counts as a refusal. An exception of another type, say one straight from
    // the JSON parser, passes the handler and fails the test.
    try {
        loadSceneFile(path, Services{}, &time);
        FAIL() << c.what << " was accepted";
    } catch (const SceneLoadError& e) {
        std::string msg = e.what();
        // Searching backwards from position 0 can match only at the very start, so the path has to
        // come first in the message.
        EXPECT_EQ(msg.rfind(path, 0), 0u) << msg;
        // One case has a wrong value of 100000 characters; a message quoting it whole would break
        // this bound.
        EXPECT_LT(msg.size(), 600u) << c.what << ": the message should stay readable";
        for (const auto& m : c.mentions)
            EXPECT_NE(msg.find(m), std::string::npos) << c.what << ": " << msg << " lacks " << m;
    }
}

// The layer 4294967306 is 2^32 + 10. Cut to 32 bits it would become 10 and look valid, so the
// range has to be checked on the full number.
INSTANTIATE_TEST_SUITE_P(
    Files, HostileScenes,
    ::testing::Values(BadFile{"a number too large for a double",
                              R"({"objects": [{"id": "a", "position": [1e99999, 0, 0]}]})",
                              {"JSON"}},
                      BadFile{"a scene name that is not a string", R"({"name": 5})", {"'name'"}},
                      BadFile{"an extra component with a numeric type beside overrides",
                              R"({"templates": [{"id": "car", "components": [{"type": "Holder"}]}],
                    "objects": [{"id": "car1", "instance": "car", "components": [{"type": 5}],
                                 "overrides": {"": {"Holder": {"count": 1}}}}]})",
                              {"car1"}},
                      BadFile{"children nested 20000 deep", nestedChildren(20000), {"nest"}},
                      BadFile{"a field value nested 100000 deep",
                              R"({"objects": [{"id": "a", "components": [{"type": "Holder", "note": )" +
                                  repeat("[", 100000) + repeat("]", 100000) + "}]}]}",
                              {"nest"}},
                      BadFile{"a layer number that wraps into range",
                              R"({"objects": [{"id": "a", "layer": 4294967306}]})",
                              {"'a'", "layer"}},
                      BadFile{"templates that multiply to ten million objects",
                              multiplyingTemplates(8, 10),
                              {"1000000", "template 't", "multiply"}},
                      BadFile{"a template instancing itself",
                              R"({"templates": [{"id": "t", "children": [{"id": "c", "instance": "t"}]}],
                                                    "objects": [{"id": "a", "instance": "t"}]})",
                              {"'t'", "itself"}},
                      BadFile{"instances that stack objects past the depth limit", deepInstanceChain(60), {"nest"}},
                      BadFile{"a long wrong value",
                              R"({"objects": [{"id": "a", "components": [{"type": "Holder", "count": ")" +
                                  std::string(100000, 'x') + R"("}]}]})",
                              {"'a'", "Holder", "count"}}));

TEST(SceneLoaderBounds, FilesJustInsideTheLimitsLoad) {
    registerTestedTypes();
    registerTestComponents();
    Time time;
    TempDir dir;
    // 90 objects deep in the file, and a few instances of instances: both allowed.
    auto deep = loadSceneFile(dir.write("Deep.json", nestedChildren(90)), Services{}, &time);
    EXPECT_EQ(deep->objects().size(), 91u);
    // Counted from the leaf up, t3 is 1 object, t2 is 1 + 10 * 1 = 11, t1 is 1 + 10 * 11 = 111 and
    // t0 is 1 + 10 * 111 = 1111. Only the sum of both lists, 2345, is checked, not how it splits
    // between them.
    auto fanned = loadSceneFile(dir.write("Fan.json", multiplyingTemplates(4, 10)), Services{}, &time);
    // The templates t0..t3 hold 1111, 111, 11 and 1 objects; the city is one copy of t0.
    EXPECT_EQ(fanned->templates().size() + fanned->objects().size(), 1111u + 111u + 11u + 1u + 1111u);
}

}  // namespace
}  // namespace miasto::test
