// Entering levels: the house spawn, the level selector's first-run choice and the exits.
#include <gtest/gtest.h>

#include "platform/engine/Dump.h"
#include "platform/framework/GameManager.h"
#include "platform/framework/LevelExitPoint.h"
#include "platform/framework/LevelManager.h"
#include "platform/framework/LevelSelector.h"
#include "platform/scene/TestWorld.h"

namespace miasto::test {
namespace {

// ASSERT_NE returns from this helper alone, so a missing object fails the test without a null
// dereference, while the calling test carries on with its next line.
void expectAt(GameObject* o, Vec3 p) {
    ASSERT_NE(o, nullptr);
    Vec3 at = o->transform().position();
    EXPECT_NEAR(at.x, p.x, 1e-4);
    EXPECT_NEAR(at.y, p.y, 1e-4);
    EXPECT_NEAR(at.z, p.z, 1e-4);
}

// One row of the table: the stored house number, the mission flag, where the player must stand
// after one frame, and whether a warning naming the house is expected.
struct SpawnCase {
    int house;
    bool mission;
    Vec3 player;
    bool warns;
};

class HouseSpawn : public ::testing::TestWithParam<SpawnCase> {};

TEST_P(HouseSpawn, ThePlayerStartsInFrontOfTheHouseEnteredLastOutsideMissionLevels) {
    const SpawnCase& c = GetParam();
    TestWorld w;
    // The house number goes into the store before the scene loads, because the spawn is picked
    // while the level starts.
    w.store().setInt("NumerDomu", c.house);
    json city = readJson(fixture("framework/City.json"));
    // The flag is patched by position, so the component that reads it has to stay first on the
    // first object of City.json.
    city["objects"][0]["components"][0]["Misja"] = c.mission;
    w.load(city);
    w.frames(1);
    expectAt(w.scene().find("PlayerA"), c.player);
    // CurrentSpawn keeps the stored number even when no spawn exists for it: with house 9 it reads
    // 9 while the player stands at the default {0, 0, -5}. Only a mission level puts it at 0.
    EXPECT_EQ(w.comp<LevelManager>("levelManager")->CurrentSpawn, c.mission ? 0 : c.house);
    // Comparing with the flag checks both directions, so an unexpected warning for a valid house
    // fails as surely as a lacking one for 9 or -2.
    EXPECT_EQ(logged("house number " + std::to_string(c.house), LogLevel::Warning), c.warns);
    EXPECT_EQ(errorCount(), 0);
}

// Houses 1 and 3 lead to x = 10 and x = 30. House 0 means the default spawn and is valid, hence no
// warning, unlike 9 and -2, which end at the same place but are reported.
INSTANTIATE_TEST_SUITE_P(Houses, HouseSpawn,
                         ::testing::Values(SpawnCase{3, false, {30, 0, 3}, false},
                                           SpawnCase{1, false, {10, 0, 3}, false},
                                           SpawnCase{0, false, {0, 0, -5}, false},
                                           SpawnCase{3, true, {0, 0, -5}, false},  // a mission level ignores it
                                           SpawnCase{9, false, {0, 0, -5}, true},  // beyond the list: default spawn
                                           SpawnCase{-2, false, {0, 0, -5}, true}));

// Registers the two destination scenes but leaves loading the selector to each test, so that a
// test can first put values into the store.
class Selector : public ::testing::Test {
protected:
    void SetUp() override {
        world.addFixture("framework/Arrival.json");
        world.addFixture("framework/City.json");
    }
    void load() { world.loadFile(world.addFixture("framework/Selector.json")); }
    bool active(const char* id) { return world.obj(id)->activeSelf(); }
    // Looked up on each call, since load() replaces the scene and a reference kept from before it
    // would dangle.
    LevelSelector& selector() { return *world.comp<LevelSelector>("selector"); }
    TestWorld world;
};

TEST_F(Selector, OnAFreshProfileGoToLevelShowsTheCharacterChoiceInsteadOfLoading) {
    load();
    world.frames(1);
    selector().GoToLevel();
    world.frames(1);
    EXPECT_EQ(world.scene().name(), "Selector");
    EXPECT_EQ(selector().Numergry, 0);
    EXPECT_FALSE(active("postac"));
    EXPECT_TRUE(active("facet"));
    EXPECT_TRUE(active("dziewczyna"));
    EXPECT_FALSE(active("canvas1"));
    EXPECT_TRUE(active("canvas2"));
}

// GoToLevel only requests the change: right after the call the scene is still the selector, and
// the next frame brings Arrival. The scene list also shows that nothing else was loaded on the
// way.
TEST_F(Selector, OnceTheFirstMissionIsDoneGoToLevelLoadsTheLevelAtTheEndOfTheFrame) {
    world.store().setInt("NumerGry", 1);
    load();
    world.frames(1);
    selector().GoToLevel();
    EXPECT_EQ(world.scene().name(), "Selector");
    EXPECT_TRUE(active("postac"));
    world.frames(1);
    EXPECT_EQ(world.scene().name(), "Arrival");
    EXPECT_EQ(world.engine().scenesLoaded(), (std::vector<std::string>{"Selector", "Arrival"}));
}

TEST_F(Selector, ChoosingACharacterStoresItAndLoadsTheLevel) {
    // Both choices run in one world, each after a fresh load of the selector, and are called
    // through a member pointer.
    for (auto [op, stored] :
         {std::pair{&LevelSelector::GoToLevelDziewczyna, 1}, std::pair{&LevelSelector::GoToLevelFacet, 0}}) {
        // 7 is neither of the two results, so reading back 0 proves that the choice wrote it and
        // that it is not just the default of an unset key.
        world.store().setInt("NumerPostaci", 7);
        load();
        world.frames(1);
        (selector().*op)();
        // The choice is already stored before the frame that changes the scene.
        EXPECT_EQ(world.store().getInt("NumerPostaci"), stored);
        world.frames(1);
        EXPECT_EQ(world.scene().name(), "Arrival");
    }
}

TEST_F(Selector, AScriptedFirstRunShowsTheChoiceThenArrivesAndTheNextVisitShowsTheChoiceAgain) {
    load();
    Script script = Script::fromFile(fixture("framework/choose-female.json"));
    json d = json::parse(world.run(script));
    const json& choice = d["snapshots"]["choice"];
    EXPECT_EQ(choice["scene"], "Selector");
    // Adds up the active flags of three objects; 3 means each was found and switched on, while an
    // absent object would leave the sum short.
    int shown = 0;
    for (const json& o : choice["objects"])
        if (o["id"] == "canvas2" || o["id"] == "facet" || o["id"] == "dziewczyna") shown += o["active"].get<bool>();
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(d["snapshots"]["arrived"]["scene"], "Arrival");
    EXPECT_EQ(d["profile"]["NumerPostaci"], 1);
    EXPECT_FALSE(d["profile"].contains("NumerGry"));

    // Same world and same profile: the character is stored by now, but NumerGry is not, and it is
    // the latter that decides whether the choice is shown.
    load();
    world.frames(1);
    selector().GoToLevel();
    world.frames(1);
    EXPECT_EQ(world.scene().name(), "Selector");
    EXPECT_TRUE(active("canvas2"));
}

class Exits : public Selector {
protected:
    void loadExits() { world.loadFile(world.addFixture("framework/Exits.json")); }
    LevelExitPoint& exit(const char* id) { return *world.comp<LevelExitPoint>(id); }
};

TEST_F(Exits, TheFirstMissionsExitMarksTheGameStartedAndLoadsTheLevel) {
    loadExits();
    world.frames(1);
    exit("firstMission").GoToNextLevel();
    // Written during the call itself, before the frame in which the level loads.
    EXPECT_EQ(world.store().getInt("NumerGry"), 1);
    world.frames(1);
    EXPECT_EQ(world.scene().name(), "Arrival");
    EXPECT_TRUE(world.engine().ads().shown().empty());
}

TEST_F(Exits, AnExitThroughAnAdvertShowsTheDefaultAdvertAndDoesNotMarkTheGameStarted) {
    loadExits();
    world.frames(1);
    exit("advert").GoToNextLevel();
    world.frames(1);
    EXPECT_EQ(world.scene().name(), "Arrival");
    EXPECT_FALSE(world.store().hasKey("NumerGry"));
    json d = dumpState(world.engine());
    // Compares the whole list, so a second advert or a different placement would fail as well.
    EXPECT_EQ(d["ads"]["shown"], json::parse(R"([{"placement": "defaultVideo", "result": "finished"}])"));
}

TEST_F(Exits, WhenNoAdvertIsReadyTheExitSaysSoAndStillLeaves) {
    world.engine().ads().setReady(false);
    loadExits();
    world.frames(1);
    // Called directly first, to show that an advert that isn't ready leaves a log line and no
    // entry in the shown list; the exit is then tried as a whole.
    exit("advert").ShowDefaultAd();
    EXPECT_TRUE(logged("Ads not ready for default placement", LogLevel::Info));
    EXPECT_TRUE(world.engine().ads().shown().empty());
    exit("advert").GoToNextLevel();
    world.frames(1);
    EXPECT_EQ(world.scene().name(), "Arrival");
    EXPECT_FALSE(world.store().hasKey("NumerGry"));
}

TEST_F(Exits, AnExitToAPointOfEntryPlacesThePlayerThereOnce) {
    loadExits();
    world.frames(1);
    exit("toEntry").GoToNextLevel();
    // The first frame changes the scene and the second gives City a frame of its own to place the
    // player.
    world.frames(2);
    EXPECT_EQ(world.scene().name(), "City");
    expectAt(world.scene().find("PlayerA"), {20, 0, 3});
    // The point of entry is used up on arrival and goes back to -1. Without that, the reload below
    // would put the player at {20, 0, 3} again instead of the default spawn.
    EXPECT_EQ(gameManager(world.scene().services()).nextPointOfEntry, -1);
    world.engine().reloadScene();
    world.frames(2);
    expectAt(world.scene().find("PlayerA"), {0, 0, -5});
}

}  // namespace
}  // namespace miasto::test
