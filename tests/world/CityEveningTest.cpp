// The city as a player meets this evening's additions: the watch drone's laser stops at a wall,
// the turret compound shoots and knocks the player back, and a talk with the neighbour runs to
// its end with the player free again.
#include "frontend/DialogueUiManager.h"
#include "gadgets/DroneLaserSight.h"
#include "gadgets/TurretAI.h"
#include "platform/engine/Dump.h"
#include "platform/framework/CharacterMovement.h"
#include "platform/render/components/LineRenderer.h"
#include "platform/scene/TestWorld.h"

namespace miasto::test {
namespace {

// The test framework builds a new fixture for each test, so the city is loaded afresh and a moved
// player never carries over.
class CityEvening : public ::testing::Test {
protected:
    void SetUp() override { w.loadFile(std::string(MIASTO_SOURCE_DIR) + "/scenes/MiastoBeta.json"); }
    GameObject& player() { return *w.scene().find("PlayerA"); }
    TestWorld w;
};

TEST_F(CityEvening, TheWatchDronesLaserEndsOnTheCompoundsWallsOrGround) {
    w.frames(120);
    auto* sight = w.comp<DroneLaserSight>("watchDroneGun");
    auto* line = w.comp<LineRenderer>("watchDroneGun");
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->enabled());
    EXPECT_TRUE(sight->_hit);
    float length = Vec3::distance(line->getPosition(0), line->getPosition(1));
    // The lower bound rejects a beam collapsed onto its own start, which a hit flag alone would
    // let through.
    EXPECT_GT(length, 1.0f);
    EXPECT_LT(length, 20.0f) << "inside the compound the beam finds a wall or the yard";
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(CityEvening, WalkingIntoTheCompoundGetsThePlayerShotAndKnockedBack) {
    w.frames(10);
    // At the compound's open west side, in reach of the single turret.
    player().transform().setPosition({40.5f, 0, -20});
    // Read back after the move, so the push is measured from where the player really stood.
    Vec3 placed = player().transform().position();
    bool shot = false, knocked = false;
    for (int i = 0; i < 60 * 6 && !knocked; ++i) {
        w.frames(1);
        // Latched, because the turret may hold another target, or none, by the frame in which the
        // push shows.
        shot = shot || w.comp<TurretAI>("turretSingle")->currentTarget.get() == &player();
        Vec3 p = player().transform().position();
        // Both parts are needed: height 1 within 0.0001, and over 0.5 moved on the ground plane.
        // From (40.5, 0, -20), reaching (39.9, 1, -20) counts with 0.6, while the same shift at
        // height 0 does not.
        knocked = std::abs(p.y - 1) < 1e-4f && Vec3::distance({p.x, 0, p.z}, {placed.x, 0, placed.z}) > 0.5f;
    }
    EXPECT_TRUE(shot) << "the turret took the player as its target";
    EXPECT_TRUE(knocked) << "a shot hit and pushed the player away, at height 1";
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(CityEvening, ATalkWithTheNeighbourRunsToItsEnd) {
    w.frames(10);
    player().transform().setPosition({-1.7f, 0, 9.4f});
    w.frames(5);
    auto& ui = *w.comp<DialogueUiManager>("uiCamera");
    auto press = [&] {
        w.engine().input().tapButton("Auto");
        w.frames(2);
    };
    press();
    EXPECT_TRUE(ui.open);
    EXPECT_EQ(ui.shownSpeaker, "Pan Zenek");
    EXPECT_TRUE(player().getComponent<CharacterMovement>()->MovementForbidden);
    // Counts only the presses after the one that opened the talk. Once the talk closes, the loop
    // condition stops before the increment, so closing on the third press leaves 3. A talk that
    // never closes ends the loop after ten presses, with the count at 11.
    int presses = 0;
    while (ui.open && presses++ < 10) press();
    EXPECT_FALSE(ui.open);
    EXPECT_LE(presses, 5);
    EXPECT_FALSE(player().getComponent<CharacterMovement>()->MovementForbidden);
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(CityEvening, NoOneToTalkToStandsInACarsDoorZone) {
    w.frames(10);
    int doors = 0;
    // Searching the dump by field name finds the doors whatever their component type. A component
    // with both fields counts twice.
    for (const json& o : dumpObjects(w.scene()))
        for (const json& c : o["components"])
            for (const char* block : {"blokadawsiadania", "blokadawsiadaniap"})
                if (c["fields"].contains(block)) {
                    ++doors;
                    EXPECT_FALSE(c["fields"][block].get<bool>()) << o["id"] << " is blocked by someone standing in it";
                }
    // Without this minimum, a scene in which no such field was found would pass without checking
    // anything.
    EXPECT_GE(doors, 4);
}

}  // namespace
}  // namespace miasto::test
