// Copies of templates and of live objects: hierarchy, values, active flags, remapped references,
// and when the copy wakes and starts.
#include <gtest/gtest.h>

#include "platform/scene/TestComponents.h"
#include "platform/scene/TestWorld.h"

namespace miasto::test {
namespace {

using ::testing::ElementsAre;

// Builds one scene holding a template crate and a live twin of it, copies one or the other with
// instantiate() and compares the copy with its original. The crate's Holder refers to objects
// inside the crate and to one outside, which shows whether references were remapped or kept.
// Recorder components write their callbacks to the events() list, which is shared between tests
// and so is cleared in SetUp and again before a step whose callbacks are checked.
class Copies : public ::testing::Test {
protected:
    void SetUp() override {
        registerTestedTypes();
        registerTestComponents();
        events().clear();
    }
    // A crate whose holder points at its own lid (inside) and at the world (outside).
    static json scene() {
        json crate = {
            {"id", "crate"},
            {"name", "Crate"},
            {"tag", "Box"},
            {"layer", 3},
            {"position", {1, 2, 3}},
            {"components",
             {{{"type", "Holder"},
               {"count", 3},
               {"note", "wooden"},
               {"part", {{"ref", "lid"}}},
               {"outside", {{"ref", "world"}}},
               {"recorder", {{"ref", "handle"}}},
               {"parts", {{{"ref", "lid"}}, {{"ref", "world"}}, nullptr}}}}},
            {"children",
             {{{"id", "lid"},
               {"name", "Lid"},
               {"active", false},
               {"components", {{{"type", "Recorder"}, {"label", "lid"}}}}},
              {{"id", "handle"}, {"name", "Handle"}, {"components", {{{"type", "Recorder"}, {"label", "handle"}}}}}}}};
        // The live twin needs ids of its own, and its inside references must follow them: left
        // alone, "lid" would still name the template's part. The references to "world" stay as
        // they are, being outside both crates.
        json live = crate;
        live["id"] = "liveCrate";
        live["children"][0]["id"] = "liveLid";
        live["children"][1]["id"] = "liveHandle";
        // With its own label, the live handle's callbacks are logged as "liveHandle." and can't be
        // mistaken for those of a copy of the template, logged as "handle.".
        live["children"][1]["components"][0]["label"] = "liveHandle";
        live["components"][0]["part"] = {{"ref", "liveLid"}};
        live["components"][0]["recorder"] = {{"ref", "liveHandle"}};
        live["components"][0]["parts"][0] = {{"ref", "liveLid"}};
        return {{"name", "Copies"}, {"objects", {{{"id", "world"}, {"name", "World"}}, live}}, {"templates", {crate}}};
    }
    static void expectCopyOf(GameObject& copy, GameObject& original, GameObject& world) {
        EXPECT_EQ(copy.name(), "Crate");
        // A copy carries no id although its original has one, so looking up "crate" still gives
        // the template.
        EXPECT_TRUE(copy.id().empty());
        EXPECT_EQ(copy.tag(), "Box");
        EXPECT_EQ(copy.layer(), 3);
        EXPECT_FALSE(copy.isTemplate());
        ASSERT_EQ(copy.children().size(), 2u);
        GameObject* lid = copy.child(0);
        GameObject* handle = copy.child(1);
        EXPECT_EQ(lid->name(), "Lid");
        EXPECT_FALSE(lid->activeSelf());
        EXPECT_EQ(handle->name(), "Handle");
        EXPECT_TRUE(handle->activeInHierarchy());

        auto* h = copy.getComponent<Holder>();
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->note, "wooden");
        EXPECT_EQ(h->part.get(), lid);  // inside: the copy's own lid
        // The file's reference names the handle object, but the field holds a component, so it
        // must resolve to the Recorder on the copy's own handle.
        EXPECT_EQ(h->recorder.get(), handle->getComponent<Recorder>());
        EXPECT_EQ(h->outside.get(), &world);  // outside: unchanged
        ASSERT_EQ(h->parts.size(), 3u);
        EXPECT_EQ(h->parts[0].get(), lid);
        EXPECT_EQ(h->parts[1].get(), &world);
        EXPECT_FALSE(h->parts[2]);
        // Guards against a copy that still shares the original's lid, which would look right by
        // name alone.
        EXPECT_NE(h->part.get(), original.getComponent<Holder>()->part.get());
    }
};

TEST_F(Copies, ACopyOfATemplateDuplicatesItsHierarchyAndPointsInsideReferencesAtItself) {
    TestWorld w(scene());
    w.frames(1);
    events().clear();
    GameObject* tpl = w.obj("crate");
    GameObject* copy = w.scene().instantiate(*tpl);
    expectCopyOf(*copy, *tpl, *w.obj("world"));
    EXPECT_EQ(copy->getComponent<Holder>()->count, 3);
    EXPECT_EQ(copy->transform().position(), Vec3(1, 2, 3));
    // The template itself stays aside, asleep and unfound.
    EXPECT_EQ(w.scene().findWithTag("Box"), copy);
    // Remapping must write to the copy only; the template's own reference still leads to its own
    // lid.
    EXPECT_EQ(tpl->getComponent<Holder>()->part.get(), tpl->child(0));
}

TEST_F(Copies, ACopyOfALiveObjectTakesItsCurrentValuesAndActiveFlags) {
    TestWorld w(scene());
    w.frames(1);
    GameObject* live = w.obj("liveCrate");
    // The count and both flags now differ from the file, which says 3, lid off and handle on. A
    // copy built from the file's data instead of the live object would fail the checks below.
    live->getComponent<Holder>()->count = 42;
    live->child(0)->setActive(true);
    live->child(1)->setActive(false);
    GameObject* copy = w.scene().instantiate(*live);
    EXPECT_EQ(copy->getComponent<Holder>()->count, 42);
    EXPECT_TRUE(copy->child(0)->activeSelf());
    EXPECT_FALSE(copy->child(1)->activeSelf());
    auto* h = copy->getComponent<Holder>();
    EXPECT_EQ(h->part.get(), copy->child(0));
    EXPECT_EQ(h->recorder.get(), copy->child(1)->getComponent<Recorder>());
    EXPECT_EQ(h->outside.get(), w.obj("world"));
    EXPECT_EQ(live->getComponent<Holder>()->part.get(), live->child(0));
}

TEST_F(Copies, ACopyWakesAndEnablesInsideTheCallAndStartsAtTheNextFrameSeeingFieldsSetInBetween) {
    TestWorld w(scene());
    w.frames(1);
    // Drops what the live handle logged at load and in the first frame, leaving only what the
    // instantiate call itself causes.
    events().clear();
    // The position given here replaces the template's own (1, 2, 3).
    GameObject* copy = w.scene().instantiate(*w.obj("crate"), Vec3(5, 0, 0), Quat());
    // The handle wakes; the inactive lid does not; nothing starts yet.
    EXPECT_THAT(events(), ElementsAre("handle.awake", "handle.onEnable"));
    EXPECT_EQ(copy->transform().position(), Vec3(5, 0, 0));
    // Set after the wake-up but before the next frame. The 99 found in startValue below proves
    // that start ran later than this line.
    copy->child(1)->getComponent<Recorder>()->value = 99;
    events().clear();
    w.frames(1);
    EXPECT_EQ(eventsMatching("handle.start").size(), 1u);
    EXPECT_EQ(events().front(), "handle.start");
    EXPECT_EQ(copy->child(1)->getComponent<Recorder>()->startValue, 99);
    w.frames(2);
    // The list has not been cleared since before the first of these three frames, so a count of 1
    // means the two later ones did not start the component again.
    EXPECT_EQ(eventsMatching("handle.start").size(), 1u);
}

}  // namespace
}  // namespace miasto::test
