// What becomes of the player's car when the police have rammed it, in the city as it ships: it
// cannot be pushed off the ground at the city's edge, and once its health is gone it stops with
// the throttle held, the player gets out, and it cannot be driven again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/scene/TestWorld.h"

namespace miasto::test {
namespace {

float axis(const json& dump, const std::string& id, int i) { return dumpObject(dump, id)["position"][i].get<float>(); }

json runCity(const json& script) {
    TestWorld w;
    w.store().setInt("NumerGry", 1);  // past the first run's character choice
    w.loadFile(std::string(MIASTO_SOURCE_DIR) + "/scenes/MiastoBeta.json");
    Script s = Script::fromJson(script, "script");
    return json::parse(w.run(s));
}

TEST(RammedCar, DrivenAtTheCitysEdgeItStaysOnTheGround) {
    // The blue car put on the street east of the turrets and driven on east for 8 s: far enough
    // to leave the 140-unit ground.
    const json dump = runCity(readJson(fixture("ai/edge.json")));
    EXPECT_EQ(dumpObject(dump, "car2")["tag"], "Player");
    EXPECT_GT(axis(dump, "car2", 0), 62) << "it drove up to the edge";
    EXPECT_LT(axis(dump, "car2", 0), 69) << "and stopped at the wall";
    EXPECT_GT(axis(dump, "car2", 1), -0.2f) << "on the ground";
}

// Killed while driven with the throttle held, left, moved back to its parking place and entered
// again; the same with the car mended (revived) before the second try shows the try itself works.
TEST(RammedCar, AWreckStopsLetsThePlayerOutAndCannotBeDrivenAgain) {
    const json script = readJson(fixture("ai/wreck.json"));
    const json dump = runCity(script);
    const json& snaps = dump["snapshots"];
    ASSERT_EQ(dumpObject(snaps["driving"], "car2")["tag"], "Player");
    EXPECT_GT(axis(snaps["driving"], "car2", 0), 8.5f) << "it was moving";
    EXPECT_FLOAT_EQ(axis(snaps["throttleHeld"], "car2", 0), axis(snaps["wrecked"], "car2", 0)) << "stopped";
    EXPECT_EQ(dumpObject(snaps["out"], "player")["activeInHierarchy"], true) << "the player got out";
    EXPECT_EQ(dumpObject(snaps["out"], "car2")["tag"], "PlayerCar");

    EXPECT_EQ(dumpObject(dump, "player")["activeInHierarchy"], true) << "still on foot";
    EXPECT_EQ(dumpObject(dump, "car2")["tag"], "PlayerCar");
    EXPECT_FLOAT_EQ(axis(dump, "car2", 0), 8) << "the wreck stays where it was put";

    json mended = script;
    json& steps = mended["steps"];
    auto later = std::find_if(steps.begin(), steps.end(), [](const json& s) { return s.value("at", 0.0) > 8.4; });
    json revive = json::object();
    revive["at"] = 8.4;
    revive["call"] = json{{"ref", "car2"}, {"component", "Health"}, {"op", "Revive"}};
    steps.insert(later, revive);
    const json again = runCity(mended);
    EXPECT_EQ(dumpObject(again, "player")["activeInHierarchy"], false) << "in the mended car";
    EXPECT_EQ(dumpObject(again, "car2")["tag"], "Player");
    EXPECT_GT(axis(again, "car2", 0), 10) << "driving it";
}

}  // namespace
}  // namespace miasto::test
