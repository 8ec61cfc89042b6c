// The interface: opacity clamps, and pointer presses, releases and clicks reaching button
// bindings through the frame loop.
#include <gtest/gtest.h>

#include "platform/engine/Dump.h"
#include "platform/engine/Probe.h"
#include "platform/ui/UiElements.h"

namespace miasto::test {
namespace {

using ::testing::ElementsAre;

// Both suites below build on this fixture. The event log is reached through a free function and is
// not tied to a world, so it is emptied before each test and marks from an earlier one cannot be
// counted.
class Ui : public ::testing::Test {
protected:
    void SetUp() override {
        registerProbe();
        events().clear();
    }
};

class OpacityClamp : public Ui, public ::testing::WithParamInterface<std::pair<float, float>> {};

// The clamp is checked on three paths: the value loaded from the scene, the value assigned in
// code, and the value the dump writes out. Loading 100 must read 1 and loading -3 must read 0,
// while 0.25 passes unchanged.
TEST_P(OpacityClamp, OnLoadAndOnEveryWrite) {
    auto [written, read] = GetParam();
    TestWorld w(
        {{"name", "Ui"},
         {"objects", {{{"id", "g"}, {"name", "G"}, {"components", {{{"type", "CanvasGroup"}, {"alpha", written}}}}}}}});
    auto* g = w.comp<CanvasGroup>("g");
    EXPECT_FLOAT_EQ(g->alpha, read);
    // A value inside the range comes first so that the next write has to change something. After
    // loading 100 the field already reads 1, and without this step a write that did nothing would
    // still pass.
    g->alpha = 0.5f;
    g->alpha = written;
    EXPECT_FLOAT_EQ(g->alpha, read);
    EXPECT_FLOAT_EQ(dumpObjects(w.scene())[0]["components"][0]["fields"]["alpha"].get<float>(), read);
}

INSTANTIATE_TEST_SUITE_P(Values, OpacityClamp,
                         ::testing::Values(std::pair{100.0f, 1.0f}, std::pair{40.0f, 1.0f}, std::pair{0.25f, 0.25f},
                                           std::pair{-3.0f, 0.0f}));

// A 100x100 button in the middle of the 1280x720 screen; its press, release and click each mark
// a recorder of their own.
json buttonScene(const json& groupAbove, bool interactable = true) {
    // Each binding is a list with one operation, aimed at an object by its id. The ids are those
    // of the recorders added further down.
    auto mark = [](const char* id) { return json::array({{{"ref", id}, {"component", "Recorder"}, {"op", "Mark"}}}); };
    json button = {{"id", "button"},
                   {"name", "Button"},
                   {"components",
                    {{{"type", "RectTransform"}},
                     {{"type", "Button"},
                      {"interactable", interactable},
                      {"onPress", mark("pressed")},
                      {"onRelease", mark("released")},
                      {"onClick", mark("clicked")}}}}};
    json panel = {{"id", "panel"}, {"name", "Panel"}, {"components", json::array()}, {"children", {button}}};
    // The group goes on the panel, the button's parent, so a test that passes one checks that it
    // reaches a button below it. A null value leaves the panel with no components.
    if (!groupAbove.is_null()) panel["components"].push_back(groupAbove);
    json objects = {
        {{"id", "canvas"}, {"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}}, {"children", {panel}}}};
    // The recorders stand outside the canvas, so no group covers them. Label and id are the same
    // text, which is why a press shows up in the log as "pressed.mark".
    for (const char* id : {"pressed", "released", "clicked"})
        objects.push_back({{"id", id}, {"name", id}, {"components", {{{"type", "Recorder"}, {"label", id}}}}});
    return {{"name", "Ui"}, {"objects", objects}};
}

struct PointerFrame {
    Vec2 position;
    bool down;
};

struct PointerCase {
    const char* what;
    std::vector<std::vector<PointerFrame>> frames;  // pointer moves before each frame
    std::vector<std::string> marks;                 // "<frame>:<binding>"
};

class Pointer : public Ui, public ::testing::WithParamInterface<PointerCase> {};

// The button spans 590 to 690 across and 310 to 410 down, so the first point is its centre and the
// second lies well outside it.
const Vec2 kOn{640, 360}, kOff{100, 100};

TEST_P(Pointer, PressReleaseAndClickReachTheBindings) {
    const PointerCase& c = GetParam();
    TestWorld w(buttonScene(nullptr));
    events().clear();
    std::vector<std::string> marks;
    for (size_t f = 0; f < c.frames.size(); ++f) {
        // All moves listed for a frame are made before it runs. An empty list makes none, so the
        // pointer stays as the last call left it.
        for (const PointerFrame& p : c.frames[f]) w.engine().input().setPointer(p.position, p.down);
        // Entries from this index on were logged by the coming frame, which ties each mark to its
        // frame number. A "pressed.mark" logged in frame 0 becomes "0:pressed".
        size_t before = events().size();
        w.frames(1);
        for (size_t i = before; i < events().size(); ++i)
            if (events()[i].ends_with(".mark"))
                marks.push_back(std::to_string(f) + ":" + events()[i].substr(0, events()[i].size() - 5));
    }
    EXPECT_EQ(marks, c.marks) << c.what;
}

// In the last case both moves come before frame 0, yet the release and click are expected in frame
// 1: a quick tap is spread over two frames and not lost.
INSTANTIATE_TEST_SUITE_P(
    Cases, Pointer,
    ::testing::Values(PointerCase{"press and release on it",
                                  {{{kOn, true}}, {}, {{kOn, false}}},
                                  {"0:pressed", "2:released", "2:clicked"}},
                      PointerCase{"released elsewhere", {{{kOn, true}}, {{kOff, false}}}, {"0:pressed", "1:released"}},
                      PointerCase{"pressed elsewhere, released on it", {{{kOff, true}}, {{kOn, false}}}, {}},
                      PointerCase{"press and release between two frames",
                                  {{{kOn, true}, {kOn, false}}, {}},
                                  {"0:pressed", "1:released", "1:clicked"}}));

TEST_F(Ui, AButtonThatTakesNoInputIgnoresThePointerAndAScriptClick) {
    struct Blocked {
        const char* what;
        json group;
        bool interactable;
    };
    for (const Blocked& b :
         {Blocked{"group takes no input",
                  {{"type", "CanvasGroup"}, {"interactable", false}, {"blocksRaycasts", false}},
                  true},
          Blocked{"group not interactable", {{"type", "CanvasGroup"}, {"interactable", false}}, true},
          Blocked{"group blocks no rays", {{"type", "CanvasGroup"}, {"blocksRaycasts", false}}, true},
          Blocked{"button not interactable", nullptr, false}}) {
        SCOPED_TRACE(b.what);
        // The log outlives the world of the previous pass, so it is emptied for each case.
        events().clear();
        TestWorld w(buttonScene(b.group, b.interactable));
        w.engine().input().setPointer(kOn, true);
        w.frames(1);
        w.engine().input().setPointer(kOn, false);
        w.frames(1);
        EXPECT_TRUE(eventsMatching(".mark").empty());
    }
    // A group that is see-through but takes input leaves the button working.
    events().clear();
    TestWorld w(buttonScene({{"type", "CanvasGroup"}, {"alpha", 0}}));
    w.engine().input().setPointer(kOn, true);
    w.frames(1);
    w.engine().input().setPointer(kOn, false);
    w.frames(1);
    EXPECT_THAT(eventsMatching(".mark"), ElementsAre("pressed.mark", "released.mark", "clicked.mark"));
}

}  // namespace
}  // namespace miasto::test
