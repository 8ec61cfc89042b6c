// A whole drive through the headless runner: walk up, get in, drive a hundred units and more
// down the road, brake to a stop and get out, read back from the dump as a player would see it.
#include <gtest/gtest.h>

#include <cmath>

#include "WheeledScene.h"

namespace miasto::test {
namespace {

std::string runDrive() {
    TestWorld w(wheeledScene());
    Script script = Script::fromFile(fixture("wheeled/drive-100.json"));
    script.prepare(w.engine());
    return w.run(script);
}

TEST(DriveScene, DrivesAHundredUnitsBrakesToAStopAndGetsOut) {
    const std::string text = runDrive();
    const json d = json::parse(text);

    const json& driving = d["snapshots"]["driving"];
    EXPECT_FALSE(dumpObject(driving, "player")["active"].get<bool>());
    EXPECT_EQ(dumpObject(driving, "car")["tag"], "Player");
    EXPECT_EQ(dumpFields(dumpObject(driving, "car/wheeledDoorL"), "CharacterEnterCarKola")["Autodziala"], 1);
    EXPECT_GT(dumpFields(dumpObject(driving, "car"), "WheelVehicle")["speed"].get<float>(), 20);

    const json& leaving = d["snapshots"]["leaving"];
    const json& vehicle = dumpFields(dumpObject(leaving, "car"), "WheelVehicle");
    EXPECT_TRUE(vehicle["handbrake"].get<bool>());
    EXPECT_FALSE(vehicle["isPlayer"].get<bool>());
    EXPECT_LE(std::abs(vehicle["speed"].get<float>()), 10);

    const json& out = d["snapshots"]["out"];
    const json& car = dumpObject(d, "car");
    const float z = car["position"][2].get<float>();
    EXPECT_GT(z, 100);
    // Parked where it stopped, straight on the road, on its wheels.
    EXPECT_EQ(dumpObject(out, "car")["position"], car["position"]);
    EXPECT_NEAR(car["position"][0].get<float>(), 0, 0.5f);
    EXPECT_EQ(car["tag"], "PlayerCar");
    EXPECT_EQ(dumpFields(car, "Rigidbody")["constraints"], "FreezeAll");
    EXPECT_EQ(dumpFields(dumpObject(d, "car/wheeledDoorL"), "CharacterEnterCarKola")["Autodziala"], 2);
    EXPECT_EQ(dumpFields(dumpObject(d, "car/wheeledDoorR"), "PrawedrzwiskryptKola")["Autodziala"], 2);
    EXPECT_EQ(dumpObject(d, "car/wheeledBody")["layer"], 8);
    for (const char* wheel : {"car/wheelFL", "car/wheelRR"})
        EXPECT_TRUE(dumpFields(dumpObject(d, wheel), "WheelCollider")["isGrounded"].get<bool>()) << wheel;

    // The player stands at the left exit, beside the car.
    const json& player = dumpObject(d, "player");
    EXPECT_TRUE(player["active"].get<bool>());
    const json& exit = dumpObject(d, "car/wheeledExitL")["position"];
    for (int i : {0, 2}) EXPECT_NEAR(player["position"][i].get<float>(), exit[i].get<float>(), 0.3f) << i;
    for (const json& line : d["log"]) EXPECT_NE(line["level"], "error") << line["text"];

    // The same script gives the same run.
    EXPECT_EQ(runDrive(), text);
}

// The city as the game ships it: its two wheeled cars wait parked on their wheels.
TEST(DriveScene, TheCitysWheeledCarsWaitParked) {
    TestWorld w;
    w.loadFile(std::string(MIASTO_SOURCE_DIR) + "/scenes/MiastoBeta.json");
    w.frames(60, kStep);
    for (const std::string id : {"wheeledCar1", "wheeledCar2"}) {
        Car car{w, id};
        ASSERT_NE(car.root(), nullptr) << id;
        EXPECT_FALSE(car.vehicle().enabled()) << id;
        EXPECT_EQ(car.body().constraints.bits, uint32_t(FreezeAll)) << id;
        for (const char* name : {"FL", "FR", "RL", "RR"}) EXPECT_TRUE(car.wheel(name).isGrounded) << id << " " << name;
        EXPECT_EQ(car.left().Autodziala, 0) << id;
    }
    EXPECT_EQ(errorCount(), 0);
}

}  // namespace
}  // namespace miasto::test
