// Finding objects by tag, name and id, and components by type.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "platform/scene/MemoCast.h"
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
                   {{"id", "parentOff"},
                    {"name", "Garage"},
                    {"active", false},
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

// Every object with a tag, in the scene's order, however the tags came and went: a tag given back
// to an early object puts it back in its place, copies come last, the destroyed are gone.
TEST_F(Find, AllWithATagComeInTheScenesOrder) {
    TestWorld w(
        {{"name", "Find"},
         {"objects",
          {{{"id", "a"}, {"tag", "Cop"}}, {{"id", "b"}}, {{"id", "c"}, {"tag", "Cop"}}, {{"id", "d"}, {"tag", "Cop"}}}},
         {"templates", {{{"id", "tpl"}, {"tag", "Cop"}}}}});
    auto ids = [&] {
        std::vector<std::string> out;
        for (GameObject* o : w.scene().findAllWithTag("Cop")) out.push_back(o->id().empty() ? "copy" : o->id());
        return out;
    };
    EXPECT_EQ(ids(), (std::vector<std::string>{"a", "c", "d"}));
    w.obj("a")->setTag("Untagged");
    w.obj("b")->setTag("Cop");
    w.obj("a")->setTag("Cop");
    EXPECT_EQ(ids(), (std::vector<std::string>{"a", "b", "c", "d"}));
    GameObject* copy = w.scene().instantiate(*w.obj("tpl"));
    EXPECT_EQ(ids(), (std::vector<std::string>{"a", "b", "c", "d", "copy"}));
    w.scene().destroy(w.obj("c"));
    w.frames(1);
    EXPECT_EQ(ids(), (std::vector<std::string>{"a", "b", "d", "copy"}));
    copy->setTag("Robber");
    EXPECT_EQ(w.scene().findAllWithTag("Robber"), (std::vector<GameObject*>{copy}));
    EXPECT_EQ(ids(), (std::vector<std::string>{"a", "b", "d"}));
}

// The lookup by type remembers, per concrete class, whether it is the type asked for. Many classes
// asked about in turn (more than it keeps at once), through a base, a middle class and an
// interface beside the base: every answer is dynamic_cast's.
namespace kinds {
struct Base {
    virtual ~Base() = default;
};
struct Middle : Base {};
struct Face {
    virtual ~Face() = default;
};
template <int N> struct Leaf : std::conditional_t<N % 3 == 0, Middle, Base> {};
template <int N> struct Faced : Leaf<N>, Face {};
template <int... N> std::vector<std::unique_ptr<Base>> make(std::integer_sequence<int, N...>) {
    std::vector<std::unique_ptr<Base>> all;
    (all.push_back(std::make_unique<Leaf<N>>()), ...);
    (all.push_back(std::make_unique<Faced<N>>()), ...);
    all.push_back(std::make_unique<Middle>());
    all.push_back(std::make_unique<Base>());
    return all;
}
}  // namespace kinds

TEST(FindByType, EveryClassGetsDynamicCastsAnswerEveryTime) {
    using namespace kinds;
    const auto all = make(std::make_integer_sequence<int, 40>{});
    for (int round = 0; round < 3; ++round)
        for (const auto& p : all) {
            Base* b = p.get();
            EXPECT_EQ(memoCast<Middle>(b), dynamic_cast<Middle*>(b));
            EXPECT_EQ(memoCast<Leaf<3>>(b), dynamic_cast<Leaf<3>*>(b));
            EXPECT_EQ(memoCast<Faced<7>>(b), dynamic_cast<Faced<7>*>(b));
            EXPECT_EQ(memoCast<Face>(b), dynamic_cast<Face*>(b));
            EXPECT_EQ(memoCast<Base>(b), b);
        }
    EXPECT_EQ(memoCast<Middle>(static_cast<Base*>(nullptr)), nullptr);
}

}  // namespace
}  // namespace miasto::test
