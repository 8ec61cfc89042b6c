// A police chase in the city as the game ships it, driven by a script as a player would: get into
// the blue hover car, run down two pedestrians on the street east of the start (the second kill
// is the first star), a police car comes in at the first drop place, follows the streets to the
// car, rams it and hurts it; 50 s after the last kill the stars clear. The same run twice gives
// the same state.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ai/CharacterReleasePoliceman.h"
#include "platform/framework/AIBrain.h"
#include "platform/framework/Health.h"
#include "platform/framework/InventoryInputManager.h"
#include "platform/scene/TestWorld.h"

namespace miasto::test {
namespace {

const json* objectIn(const json& dump, const std::string& id) {
    for (const json& o : dump["objects"])
        if (o["id"] == id) return &o;
    return nullptr;
}

json fieldsOf(const json& object, const std::string& type) {
    for (const json& c : object["components"])
        if (c["type"] == type) return c["fields"];
    throw std::runtime_error("no component " + type + " on " + object["path"].get<std::string>());
}

// The police cars the drop places brought in: copies of the template, so without an id, on the
// police cars' own layer.
std::vector<const json*> policeCars(const json& dump) {
    std::vector<const json*> cars;
    for (const json& o : dump["objects"])
        if (o["id"].is_null() && o["name"] == "Police" && o["layer"] == 12 && o["active"] == true) cars.push_back(&o);
    return cars;
}

float flatDistance(const json& a, const json& b) {
    const float dx = a["position"][0].get<float>() - b["position"][0].get<float>();
    const float dz = a["position"][2].get<float>() - b["position"][2].get<float>();
    return std::sqrt(dx * dx + dz * dz);
}

int health(const json& dump, const std::string& id) { return fieldsOf(*objectIn(dump, id), "Health")["CurrentHealth"]; }
json wanted(const json& dump) { return fieldsOf(*objectIn(dump, "inventoryCanvas"), "InventoryInputManager"); }

json runChase() {
    TestWorld w;
    w.store().setInt("NumerGry", 1);  // past the first run's character choice
    w.loadFile(std::string(MIASTO_SOURCE_DIR) + "/scenes/MiastoBeta.json");
    Script script = Script::fromFile(fixture("ai/chase.json"));
    return json::parse(w.run(script));
}

const json& chase() {
    static const json dump = runChase();
    return dump;
}

TEST(ChaseScene, TwoKillsBringAPoliceCarThatFollowsTheStreetsRamsTheCarAndTheStarsClear) {
    const json& dump = chase();
    const json& snaps = dump["snapshots"];

    // One pedestrian down: no star yet, no police.
    const json& one = snaps["oneKill"];
    EXPECT_EQ(objectIn(one, "car2")->at("tag"), "Player");
    EXPECT_EQ(health(one, "pedestrian2"), 0);
    EXPECT_EQ(wanted(one)["LicznikSmierci"], 1);
    EXPECT_EQ(wanted(one)["Gwiazdkii"], 0);
    EXPECT_TRUE(policeCars(one).empty());

    // The second: one star on the HUD and one police car, dropped at the first drop place.
    const json& two = snaps["twoKills"];
    EXPECT_EQ(health(two, "pedestrian3"), 0);
    EXPECT_EQ(wanted(two)["LicznikSmierci"], 2);
    EXPECT_EQ(wanted(two)["Gwiazdkii"], 1);
    EXPECT_EQ(objectIn(two, "star1")->at("active"), true);
    EXPECT_EQ(objectIn(two, "star2")->at("active"), false);
    ASSERT_EQ(policeCars(two).size(), 1u);
    EXPECT_LT(flatDistance(*policeCars(two)[0], *objectIn(two, "policeDrop1")), 8.0f);
    EXPECT_EQ(fieldsOf(*objectIn(two, "car2"), "CharacterReleasePolicemanCar")["policjanci"], 1);

    // On its way: a path of several corners round the blocks, closing in on the car.
    const json& following = snaps["following"];
    ASSERT_EQ(policeCars(following).size(), 1u);
    const json& cop = *policeCars(following)[0];
    EXPECT_EQ(fieldsOf(cop, "AIBrain")["CurrentStateName"], "Follow");
    EXPECT_GE(fieldsOf(cop, "CharacterPathfinderAway3D")["Waypoints"].size(), 3u);
    EXPECT_LT(flatDistance(cop, *objectIn(following, "car2")),
              flatDistance(*policeCars(two)[0], *objectIn(two, "car2")) - 20);

    // Rammed: close behind the car, and the car is hurt.
    const json& rammed = snaps["rammed"];
    ASSERT_EQ(policeCars(rammed).size(), 1u);
    EXPECT_EQ(fieldsOf(*policeCars(rammed)[0], "AIBrain")["CurrentStateName"], "Ram");
    EXPECT_LT(flatDistance(*policeCars(rammed)[0], *objectIn(rammed, "car2")), 12.0f);
    EXPECT_LT(health(rammed, "car2"), 100);
    // Smoke rises from it only once a quarter of its health or less is left.
    ASSERT_NE(objectIn(rammed, "car2/smoke"), nullptr);
    EXPECT_EQ(objectIn(following, "car2/smoke")->at("active"), false);
    EXPECT_EQ(objectIn(rammed, "car2/smoke")->at("active"), health(rammed, "car2") <= 25);
    EXPECT_EQ(wanted(rammed)["Gwiazdkii"], 1);  // no new kill, no new release
    EXPECT_EQ(policeCars(rammed).size(), 1u);

    // 50 s after the last kill the stars and the police count are cleared.
    EXPECT_EQ(wanted(dump)["Gwiazdkii"], 0);
    EXPECT_EQ(wanted(dump)["LicznikSmierci"], 0);
    EXPECT_EQ(wanted(dump)["Policjancii"], 0);
    EXPECT_EQ(objectIn(dump, "star1")->at("active"), false);
    for (const json& l : dump["log"]) EXPECT_NE(l["level"], "error") << l["text"];
}

TEST(ChaseScene, TheSameScriptGivesTheSameState) {
    const json again = runChase();
    EXPECT_EQ(chase()["objects"], again["objects"]);
    EXPECT_EQ(chase()["snapshots"], again["snapshots"]);
}

// On foot the player carries the release too: two stars bring two policemen on foot, who run the
// streets to the player and shoot.
TEST(ChaseScene, OnFootTwoStarsBringTwoPolicemenWhoRunToThePlayerAndShoot) {
    TestWorld w;
    w.store().setInt("NumerGry", 1);
    w.loadFile(std::string(MIASTO_SOURCE_DIR) + "/scenes/MiastoBeta.json");
    w.frames(30);
    w.comp<InventoryInputManager>("inventoryCanvas")->LicznikSmierci = 4;
    w.frames(2);
    EXPECT_EQ(w.comp<CharacterReleasePoliceman>("player")->policjanci, 2);
    auto police = [&] {
        std::vector<GameObject*> men;
        for (GameObject* o : w.scene().objects())
            if (!o->isDestroyed() && o->name() == "Police" && o->layer() == 9) men.push_back(o);
        return men;
    };
    ASSERT_EQ(police().size(), 2u);
    const Vec3 drop = w.obj("policeDrop1")->transform().position();
    for (GameObject* m : police()) EXPECT_LT(Vec3::distance(m->transform().position(), drop), 3.0f);

    w.frames(60 * 16);
    const Vec3 player = w.obj("player")->transform().position();
    ASSERT_EQ(police().size(), 2u);
    for (GameObject* m : police()) {
        EXPECT_LT(Vec3::distance(m->transform().position(), player), 10.0f);
        EXPECT_EQ(m->getComponent<AIBrain>()->CurrentStateName, "Shoot");
    }
    EXPECT_LT(w.comp<Health>("player")->CurrentHealth, 150);
    EXPECT_EQ(w.comp<CharacterReleasePoliceman>("player")->policjanci, 2);  // no more at two stars
}

}  // namespace
}  // namespace miasto::test
