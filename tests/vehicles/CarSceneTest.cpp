// The whole road through the headless runner, driven by a script as a player would: walk to the
// car, get in, drive twenty units, get out; then the same run again gives the same state.
#include <gtest/gtest.h>

#include "CarScene.h"

namespace miasto::test {
namespace {

Vec3 at(const json& object) { return {object["position"][0], object["position"][1], object["position"][2]}; }

json runDrive() {
    TestWorld w;
    w.load(carScene("DriveAround.json"));
    Script script = Script::fromFile(fixture("vehicles/drive.json"));
    return json::parse(w.run(script));
}

TEST(DriveAround, WalkInDriveTwentyUnitsAndGetOut) {
    const json dump = runDrive();

    const json& driving = dump["snapshots"]["driving"];
    EXPECT_FALSE(dumpObject(driving, "player")["active"]);
    EXPECT_EQ(dumpObject(driving, "car")["tag"], "Player");
    EXPECT_EQ(dumpFields(dumpObject(driving, "car/doorL"), "CharacterEnterCar")["Autodziala"], 1);

    const json& car = dumpObject(dump, "car");
    const json& player = dumpObject(dump, "player");
    const Vec3 carAt = at(car);
    EXPECT_NEAR(carAt.x, 0, 1e-3);
    EXPECT_GT(carAt.z, 19.5f);
    EXPECT_LT(carAt.z, 21.5f);
    EXPECT_EQ(car["tag"], "PlayerCar");
    EXPECT_EQ(car["layer"], 10);
    EXPECT_TRUE(player["active"]);
    expectNear(at(player), at(dumpObject(dump, "car/exitL")), 0.15f);
    expectNear(at(dumpObject(dump, "car/exitL")), carAt + Vec3{-2, 0, 0}, 1e-3f);  // in the left door's zone
    EXPECT_EQ(dumpFields(dumpObject(dump, "car/doorL"), "CharacterEnterCar")["Autodziala"], 2);
    EXPECT_EQ(dumpFields(dumpObject(dump, "car/doorR"), "Prawedrzwiskrypt")["Autodziala"], 2);

    // Played once on the engine's source, at 0.7 of its volume.
    const float source = dumpFields(dumpObject(dump, "car/doorL"), "AudioSource")["volume"];
    int gotIn = 0;
    for (const json& s : dump["sounds"])
        gotIn += s["clip"] == "wsiadanie" && std::abs(s["volume"].get<float>() - 0.7f * source) < 1e-4f;
    EXPECT_EQ(gotIn, 1);
    for (const json& l : dump["log"]) EXPECT_NE(l["level"], "error") << l["text"];
}

TEST(DriveAround, TheSameScriptGivesTheSameState) {
    const json a = runDrive(), b = runDrive();
    EXPECT_EQ(a["objects"], b["objects"]);
    EXPECT_EQ(a["sounds"], b["sounds"]);
}

}  // namespace
}  // namespace miasto::test
