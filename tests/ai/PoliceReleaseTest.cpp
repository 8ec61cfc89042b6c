// The police release: how many police each wanted level drops between two resets, which drop
// place gets them, and drop places that never stay taken.
#include <gtest/gtest.h>

#include "ai/CharacterReleasePoliceman.h"
#include "ai/WylaczacPolicjantow.h"
#include "platform/framework/InventoryInputManager.h"
#include "platform/scene/TestWorld.h"

namespace miasto::test {
namespace {

// Sets a kill count on the inventory manager, runs frames and counts the police copies that appear
// at three drop places, 20 units apart along x. A place is a trigger with an occupancy flag, and
// its child feedback creates a copy of the cop template. The release component picks the place and
// keeps its own count of releases, which starts again when the manager's Policjancii is set to 0.
// Other tests call the release directly or move bodies through a place to check the flag.
constexpr float kStep = 0.02f;

// The children get no position of their own, so copies appear at the place's centre, where copsAt
// looks for them.
json place(int i, Vec3 at) {
    const std::string n = std::to_string(i);
    return {
        {"id", "place" + n},
        {"position", {at.x, at.y, at.z}},
        {"components",
         json::array(
             {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {3, 2, 3}}}, {{"type", "WylaczacPolicjantow"}}})},
        {"children",
         json::array({{{"id", "drop" + n},
                       {"components", json::array({{{"type", "FeedbackPlayer"}}})},
                       {"children",
                        json::array({{{"id", "spawn" + n},
                                      {"components",
                                       json::array({{{"type", "FeedbackInstantiate"},
                                                     {"GameObjectToInstantiate", {{"template", "cop"}}}}})}}})}}})}};
}

// The car "car" carries the release; "walker" carries the on-foot twin, switched off unless asked.
json scene(bool onFoot, bool copsOccupy = false) {
    json release = {{"PoliceDropPlace1", {{"ref", "place1"}}},    {"PoliceDropPlace2", {{"ref", "place2"}}},
                    {"PoliceDropPlace3", {{"ref", "place3"}}},    {"PoliceDropFeedbacks1", {{"ref", "drop1"}}},
                    {"PoliceDropFeedbacks2", {{"ref", "drop2"}}}, {"PoliceDropFeedbacks3", {{"ref", "drop3"}}}};
    json car = release, foot = release;
    car["type"] = "CharacterReleasePolicemanCar";
    car["Auto"] = {{"ref", "car"}};
    // Both releases share the same places and the same manager, so just one may be enabled or the
    // copies would be counted together.
    car["enabled"] = !onFoot;
    foot["type"] = "CharacterReleasePoliceman";
    foot["enabled"] = onFoot;
    json cop = {{"id", "cop"}, {"name", "Cop"}};
    // Without a body and collider the copies do not register in the trigger, which keeps place 1
    // free however many land there.
    if (copsOccupy)
        cop["components"] = json::array({{{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
                                         {{"type", "BoxCollider"}, {"size", {1, 1, 1}}}});
    return {{"name", "Release"},
            {"templates", json::array({cop})},
            {"objects",
             json::array({{{"id", "inventory"},
                           {"tag", "InventoryCanvas"},
                           {"components", json::array({{{"type", "InventoryInputManager"}}})}},
                          {{"id", "car"}, {"tag", "Player"}, {"components", json::array({car})}},
                          {{"id", "walker"}, {"components", json::array({foot})}},
                          place(1, {0, 0, 0}),
                          place(2, {20, 0, 0}),
                          place(3, {40, 0, 0})})}};
}

// Compares x alone, which is enough because the places differ in nothing else and the copies do
// not move.
int copsAt(TestWorld& w, float x) {
    int n = 0;
    for (GameObject* o : w.scene().objects())
        if (o->name() == "Cop" && std::fabs(o->transform().position().x - x) < 0.1f) ++n;
    return n;
}
int cops(TestWorld& w) { return copsAt(w, 0) + copsAt(w, 20) + copsAt(w, 40); }

// The two lists must be equally long, since one index reads both. Totals are running sums, not the
// number added at each step.
struct Climb {
    const char* what;
    std::vector<int> kills;   // kill counts held in turn, a second each
    std::vector<int> totals;  // police released so far after each
};

class WantedLevels : public ::testing::TestWithParam<std::tuple<Climb, bool>> {};

TEST_P(WantedLevels, ReleaseAsManyAsTheLevelAsksBetweenResets) {
    const auto& [c, onFoot] = GetParam();
    TestWorld w(scene(onFoot));
    auto* m = w.comp<InventoryInputManager>("inventory");
    w.frames(2, kStep);
    for (size_t i = 0; i < c.kills.size(); ++i) {
        m->LicznikSmierci = c.kills[i];
        // A full second at the same count would show up a release that repeats from frame to
        // frame.
        w.frames(50, kStep);
        EXPECT_EQ(cops(w), c.totals[i]) << c.what << " step " << i;
    }
    // Policjancii marks that police are out rather than counting them: it is 1 after three copies
    // as well as after one.
    EXPECT_EQ(m->Policjancii, cops(w) > 0 ? 1 : 0);
}

// Kill counts of 2, 4 and 7 give one, two and three stars. In these rows a new level adds its full
// number if fewer than that are out, otherwise none: 2, 4, 7 gives 1, then 1 + 2 = 3, then still
// 3, while 4, 7 gives 2, then 2 + 3 = 5.
INSTANTIATE_TEST_SUITE_P(Climbs, WantedLevels,
                         ::testing::Combine(::testing::Values(Climb{"no stars", {0, 1}, {0, 0}},
                                                              Climb{"one star twice over", {2, 3}, {1, 1}},
                                                              Climb{"one, two, three stars", {2, 4, 7}, {1, 3, 3}},
                                                              Climb{"straight to two, then three", {4, 7}, {2, 5}},
                                                              Climb{"straight to three", {7, 8}, {3, 3}}),
                                            ::testing::Bool()),
                         [](const auto& test) {
                             std::string n = std::get<0>(test.param).what;
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "one, two, three stars" becomes "one__two__three_stars".
                             // The cast is needed because isalnum is undefined for negative
                             // values.
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n + (std::get<1>(test.param) ? "_OnFoot" : "_ByCar");
                         });

TEST(PoliceRelease, OnlyTheCarThePlayerDrivesReleasesAndAResetStartsTheCountAgain) {
    TestWorld w(scene(false));
    auto* m = w.comp<InventoryInputManager>("inventory");
    w.obj("car")->setTag("PlayerCar");
    m->LicznikSmierci = 2;
    w.frames(20, kStep);
    EXPECT_EQ(cops(w), 0);
    // The kill count has not changed since the frames that released nothing, so the tag alone sets
    // this release off.
    w.obj("car")->setTag("Player");
    w.frames(1, kStep);
    EXPECT_EQ(cops(w), 1);
    // The star is still there, so clearing the mark brings one more copy in the next frame.
    m->Policjancii = 0;  // the level's reset
    w.frames(1, kStep);
    EXPECT_EQ(cops(w), 2);
}

struct Taken {
    bool first, second;
    std::array<int, 3> at;  // copies at places 1, 2, 3 after one release
};

class DropPlaces : public ::testing::TestWithParam<Taken> {};

TEST_P(DropPlaces, AReleaseFallsBackToTheNextPlace) {
    const Taken& t = GetParam();
    TestWorld w(scene(false));
    auto* r = w.comp<CharacterReleasePolicemanCar>("car");
    w.frames(2, kStep);
    // Switched off so that the direct call below is the sole release. The flags are set by hand
    // and no frame runs before the call, as the places update them while frames run.
    r->setEnabled(false);
    w.comp<WylaczacPolicjantow>("place1")->blokada = t.first;
    w.comp<WylaczacPolicjantow>("place2")->blokada = t.second;
    r->WypuscPolicjant();
    EXPECT_EQ(copsAt(w, 0), t.at[0]);
    EXPECT_EQ(copsAt(w, 20), t.at[1]);
    EXPECT_EQ(copsAt(w, 40), t.at[2]);
    EXPECT_EQ(r->policjanci, 1);
}

INSTANTIATE_TEST_SUITE_P(Places, DropPlaces,
                         ::testing::Values(Taken{false, false, {1, 0, 0}}, Taken{false, true, {1, 0, 0}},
                                           Taken{true, false, {0, 1, 0}}, Taken{true, true, {0, 1, 1}}));

TEST(DropPlace, TakenWhileAnythingStandsInItAndFreedWhenItGoesWhicheverWay) {
    json s = scene(false);
    for (const char* id : {"a", "b", "c"})
        s["objects"].push_back({{"id", id},
                                {"position", {0, 0, 30}},
                                {"components",
                                 json::array({{{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
                                              {{"type", "BoxCollider"}, {"size", {1, 1, 1}}}})}});
    TestWorld w(s);
    auto* place = w.comp<WylaczacPolicjantow>("place1");
    auto put = [&](const char* id, Vec3 at) { w.obj(id)->transform().setPosition(at); };
    w.frames(2, kStep);
    put("a", {0, 0, 0});
    put("b", {0.5f, 0, 0});
    w.frames(2, kStep);
    EXPECT_TRUE(place->blokada);
    // b's leaving clears the flag although a is still inside; a's stay in the following step sets
    // it again.
    put("b", {0, 0, 30});
    w.frames(1, kStep);
    EXPECT_FALSE(place->blokada);  // one of two left: free until the next step's stay
    w.frames(1, kStep);
    EXPECT_TRUE(place->blokada);

    // a is the last body inside, so the flag has to clear without anything moving out.
    w.obj("a")->setActive(false);  // switched off inside
    w.frames(2, kStep);
    EXPECT_FALSE(place->blokada);
    put("c", {0, 0, 0});
    w.frames(2, kStep);
    EXPECT_TRUE(place->blokada);
    w.scene().destroy(w.obj("c"));  // destroyed inside
    w.frames(2, kStep);
    EXPECT_FALSE(place->blokada);
}

TEST(DropPlace, ADroppedCarTakesItsPlaceSoTheNextGoesToTheSecond) {
    TestWorld w(scene(false, true));
    auto* m = w.comp<InventoryInputManager>("inventory");
    w.frames(2, kStep);
    m->LicznikSmierci = 4;  // two stars: two releases in one frame
    w.frames(1, kStep);
    // Both in one frame, before the first copy could take place 1.
    EXPECT_EQ(copsAt(w, 0), 2);
    w.frames(3, kStep);
    EXPECT_TRUE(w.comp<WylaczacPolicjantow>("place1")->blokada);
    // The count of 4 still means two stars, so two more are released, and with place 1 occupied
    // they go to x = 20.
    m->Policjancii = 0;  // a reset: two more, now at place 2
    w.frames(1, kStep);
    EXPECT_EQ(copsAt(w, 20), 2);
    EXPECT_EQ(copsAt(w, 0), 2);
}

}  // namespace
}  // namespace miasto::test
