// Finding objects by tag, name and id.
#include <gtest/gtest.h>

#include "platform/scene/TestComponents.h"
#include "platform/scene/TestWorld.h"

namespace miasto::test {
namespace {

class Find : public ::testing::Test {
protected:
    void SetUp() override { registerTestedTypes(); }
};

TEST_F(Find, InactiveObjectsAreNotFoundByTagOrNameButAreById) {
    TestWorld w({{"name", "Find"},
                 {"objects",
                  {{{"id", "off"}, {"name", "Car"}, {"tag", "Player"}, {"active", false}},
                   {{"id", "parentOff"}, {"name", "Garage"}, {"active", false},
                    {"children", {{{"id", "inside"}, {"name", "Car"}, {"tag", "Player"}}}}}}},
                 {"templates", {{{"id", "tpl"}, {"name", "Car"}, {"tag", "Player"}}}}});
    EXPECT_EQ(w.scene().findWithTag("Player"), nullptr);
    EXPECT_TRUE(w.scene().findAllWithTag("Player").empty());
    EXPECT_EQ(w.scene().find("Car"), nullptr);
    EXPECT_EQ(w.scene().findById("off")->name(), "Car");
    EXPECT_EQ(w.scene().findById("inside")->name(), "Car");
    EXPECT_TRUE(w.scene().findById("tpl")->isTemplate());
    EXPECT_EQ(w.scene().findById("nothing"), nullptr);

    w.obj("parentOff")->setActive(true);
    EXPECT_EQ(w.scene().findWithTag("Player"), w.obj("inside"));
    EXPECT_EQ(w.scene().find("Car"), w.obj("inside"));
}

TEST_F(Find, TheObjectMostRecentlyGivenATagIsFoundAndTagChangesTakeEffectAtOnce) {
    TestWorld w({{"name", "Find"},
                 {"objects",
                  {{{"id", "first"}, {"name", "First"}, {"tag", "Player"}},
                   {{"id", "second"}, {"name", "Second"}, {"tag", "Player"}}}}});
    EXPECT_EQ(w.scene().findWithTag("Player"), w.obj("second"));
    w.obj("first")->setTag("Player");
    EXPECT_EQ(w.scene().findWithTag("Player"), w.obj("first"));
    w.obj("first")->setTag("Untagged");
    EXPECT_EQ(w.scene().findWithTag("Player"), w.obj("second"));
    EXPECT_EQ(w.scene().findAllWithTag("Player").size(), 1u);

    // A copy is created with its tag, so it is the most recent.
    GameObject* copy = w.scene().instantiate(*w.obj("first"));
    copy->setTag("Player");
    GameObject* copy2 = w.scene().instantiate(*copy);
    EXPECT_EQ(w.scene().findWithTag("Player"), copy2);

    w.scene().destroy(copy2);
    EXPECT_EQ(w.scene().findWithTag("Player"), copy);
}

}  // namespace
}  // namespace miasto::test
