// The drone's laser sight: a beam from the muzzle to what it hits, shown while the player's hands
// are empty.
#include "gadgets/DroneLaserSight.h"
#include "platform/framework/CharacterHandleWeapon.h"
#include "platform/render/components/LineRenderer.h"
#include "platform/scene/TestWorld.h"

namespace miasto::test {
namespace {

// Builds small JSON scenes with a drone, a wall and a player, runs them for a few frames and reads
// the beam back from the drone's LineRenderer. laserScene lays out the objects and sight supplies
// the component under test, so a case passes in just the fields it changes. The wall is centred at
// z 10 and is 1 deep, so a beam stopped by it ends at 9.5. A change to the scene needs a frame to
// pass before the line shows it.
json laserScene(json sight, bool withWeapon = true, bool withPlayer = true) {
    json drone = {{"id", "drone"}, {"position", {0, 1, 0}}, {"components", json::array()}};
    if (withWeapon) drone["components"].push_back({{"type", "Weapon"}});
    drone["components"].push_back(sight);
    json objects = {
        drone,
        {{"id", "wall"}, {"position", {0, 1, 10}}, {"components", {{{"type", "BoxCollider"}, {"size", {8, 4, 1}}}}}},
        {{"id", "pistol"}, {"components", {{{"type", "Weapon"}}}}}};
    if (withPlayer)
        objects.push_back({{"id", "player"},
                           {"name", "PlayerA"},
                           {"tag", "Player"},
                           {"position", {3, 0, 0}},
                           {"components", {{{"type", "Character"}}, {{"type", "CharacterHandleWeapon"}}}}});
    return {{"name", "Laser"}, {"objects", objects}};
}

json sight(json extra = json::object()) {
    // update overwrites keys that are already there: a LaserCollisionMask of {5} in extra replaces
    // the {0} here and leaves the other fields alone.
    json s = {{"type", "DroneLaserSight"},
              {"LaserCollisionMask", {0}},
              {"LaserOriginOffset", {0, 0, 0.5}},
              {"LaserWidth", {0.05, 0.02}},
              {"LaserMaterial", "Laser"}};
    s.update(extra);
    return s;
}

TEST(DroneLaserSight, TheBeamRunsFromTheMuzzleToTheWallAndHidesWhileThePlayerHoldsAWeapon) {
    TestWorld w(laserScene(sight()));
    w.obj("drone")->transform().setEulerAngles({0, 0, 0});
    w.frames(2);
    auto* line = w.comp<LineRenderer>("drone");
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->enabled());
    EXPECT_FALSE(line->castShadows);
    EXPECT_FLOAT_EQ(line->endWidth, 0.02f);
    EXPECT_EQ(line->materials, std::vector<std::string>{"Laser"});
    EXPECT_NEAR(line->getPosition(0).z, 0.5f, 1e-4);
    EXPECT_NEAR(line->getPosition(1).z, 9.5f, 1e-3);  // the wall's near face
    EXPECT_TRUE(w.comp<DroneLaserSight>("drone")->_hit);

    // The offset turns with the weapon: facing +x, the beam starts half a unit to the right.
    w.obj("drone")->transform().setEulerAngles({0, 90, 0});
    w.frames(1);
    EXPECT_NEAR(line->getPosition(0).x, 0.5f, 1e-4);
    EXPECT_NEAR(line->getPosition(1).x, 50.5f, 1e-3);  // nothing that way: 50 long

    auto* hands = w.comp<CharacterHandleWeapon>("player");
    // The drone has a Weapon of its own and the beam was still shown; what hides it is a weapon in
    // the player's hands.
    hands->CurrentWeapon = w.comp<Weapon>("pistol");
    w.frames(1);
    EXPECT_FALSE(line->enabled());
    hands->CurrentWeapon = nullptr;
    w.frames(1);
    EXPECT_TRUE(line->enabled());
    EXPECT_EQ(errorCount(), 0);
}

TEST(DroneLaserSight, ATriggerVolumeBeforeTheWallDoesNotStopTheBeam) {
    json scene = laserScene(sight());
    // The zone is 2 deep around z 5, so it spans 4 to 6 across the beam's path. A ray that counted
    // triggers would end at 4.
    scene["objects"].push_back({{"id", "doorZone"},
                                {"position", {0, 1, 5}},
                                {"components", {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {3, 3, 2}}}}}});
    TestWorld w(scene);
    w.frames(2);
    EXPECT_NEAR(w.comp<LineRenderer>("drone")->getPosition(1).z, 9.5f, 1e-3);
}

TEST(DroneLaserSight, AMaskWithoutTheWallsLayerLetsTheBeamRunItsFullLength) {
    TestWorld w(laserScene(sight({{"LaserCollisionMask", {5}}, {"LaserMaxDistance", 20}})));
    w.frames(2);
    // The length counts from the offset origin, not from the drone: 0.5 + 20 = 20.5.
    EXPECT_NEAR(w.comp<LineRenderer>("drone")->getPosition(1).z, 20.5f, 1e-3);
    EXPECT_FALSE(w.comp<DroneLaserSight>("drone")->_hit);
}

TEST(DroneLaserSight, WithoutAWeaponOrAPlayerItWarnsOnceAndAimsFromItsOwnObject) {
    TestWorld w(laserScene(sight(), false, false));
    // Thirty frames, so that a warning repeated every frame would be counted 30 times instead of
    // once.
    w.frames(30);
    auto* line = w.comp<LineRenderer>("drone");
    EXPECT_TRUE(line->enabled());
    EXPECT_NEAR(line->getPosition(1).z, 9.5f, 1e-3);
    int warnings = 0;
    for (const LogLine& l : logging::captured())
        warnings += l.level == LogLevel::Warning && l.text.find("has no weapon") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(errorCount(), 0);
}

}  // namespace
}  // namespace miasto::test
