// The gathering mission and its objects: collected strictly in order by the car the player
// drives, paid once, and hidden again when the player leaves the car.
#include "missions/CharacterGatheringMission.h"
#include "missions/CharacterGatheringMissionObject.h"
#include "missions/MissionFixture.h"
#include "missions/NavigationArrows.h"
#include "platform/scene/Collider.h"
#include "platform/scene/GameObject.h"
#include "vehicles/CharacterEnterCar.h"

namespace miasto::test {
namespace {

// Plays the gathering mission by setting the car's state and calling the objects' trigger handlers
// by hand, then checks which objects show, where the arrow points and what is paid. gatherScene
// adds the collectable component to the shared mission scene, and Gathering wraps the world with
// short helpers. A case first calls drive(1) and lets a frame pass, which starts the mission, and
// then touches the objects in turn.
json gatherScene(int badNumber = -1) {
    json objects = {
        {{"id", "gather"},
         {"name", "Gather"},
         {"components", json::array({missionFields("CharacterGatheringMission", "car")})}},
        {{"id", "driven"}, {"name", "DrivenCar"}, {"tag", "Player"}, {"components", {{{"type", "Collider"}}}}},
        {{"id", "walker"}, {"name", "Walker"}, {"components", {{{"type", "Collider"}}}}}};
    auto items = json{{"item1", {{"ref", "g1"}}}, {"item2", {{"ref", "g2"}}}, {"item3", {{"ref", "g3"}}}};
    json scene = missionScene(objects);
    for (auto& o : scene["objects"]) {
        std::string id = o["id"];
        // Picks out g1, g2 and g3 by the shape of their ids; the digit becomes the item number,
        // '2' - '0' = 2 for g2. An id of two characters starting with g but without a digit would
        // get a meaningless number.
        if (id.size() == 2 && id[0] == 'g') {
            // Each object gets its own copy of the references to all three, and then its own
            // number.
            json c = items;
            c["type"] = "CharacterGatheringMissionObject";
            c["itemnumber"] = id[1] - '0';
            o["components"] = json::array({c});
        }
    }
    // The default of -1 means no extra object, which leaves 0 free as a number to test.
    if (badNumber >= 0)
        scene["objects"].push_back({{"id", "odd"},
                                    {"name", "Odd"},
                                    {"components",
                                     {{{"type", "CharacterGatheringMissionObject"},
                                       {"itemnumber", badNumber},
                                       {"item1", {{"ref", "g1"}}},
                                       {"item2", {{"ref", "g2"}}},
                                       {"item3", {{"ref", "g3"}}}}}}});
    return scene;
}

// Runs one frame on construction, so each case begins after the objects have hidden themselves.
struct Gathering {
    explicit Gathering(int badNumber = -1) : w(gatherScene(badNumber)) { w.frames(1); }
    TestWorld w;
    bool active(const char* id) { return w.obj(id)->activeSelf(); }
    // The cases use 1 for the player driving the car and 2 for having left it. The mission picks
    // up the change in the next frame.
    void drive(int s) { w.comp<CharacterEnterCar>("car")->Autodziala = s; }
    void touch(const char* item, const char* by = "driven") {
        // Calls the handler directly, so neither object has to be moved into contact; the frame
        // after it lets the mission react.
        w.comp<CharacterGatheringMissionObject>(item)->onTriggerEnter(*w.comp<Collider>(by));
        w.frames(1);
    }
    GameObject* arrowTarget() { return w.comp<NavigationArrows>("arrow")->target.get(); }
    CharacterGatheringMission& mission() { return *w.comp<CharacterGatheringMission>("gather"); }
};

TEST(GatheringMission, ObjectsHideAtStartAndTheBriefingShowsThemWithTheArrowOnTheFirst) {
    Gathering g;
    EXPECT_FALSE(g.active("g1") || g.active("g2") || g.active("g3"));
    g.drive(1);
    g.w.frames(1);
    EXPECT_TRUE(g.active("g1") && g.active("g2") && g.active("g3"));
    EXPECT_TRUE(g.active("info"));
    EXPECT_EQ(g.arrowTarget(), g.w.obj("g1"));
}

TEST(GatheringMission, ObjectsAreCollectedOnlyInOrderAndOnlyByTheDrivenCar) {
    Gathering g;
    g.drive(1);
    g.w.frames(1);
    // g2 is touched while g1 is still due, so it must stay. The same touch counts further down,
    // once g1 has been collected.
    g.touch("g2");
    EXPECT_TRUE(g.active("g2"));
    g.touch("g1", "walker");  // not tagged "Player"
    EXPECT_TRUE(g.active("g1"));
    g.touch("g1");
    EXPECT_FALSE(g.active("g1"));
    EXPECT_EQ(g.arrowTarget(), g.w.obj("g2"));
    g.touch("g3");
    EXPECT_TRUE(g.active("g3"));
    g.touch("g2");
    EXPECT_FALSE(g.active("g2"));
    EXPECT_EQ(g.arrowTarget(), g.w.obj("g3"));
}

TEST(GatheringMission, TheThirdPaysOneSecondLaterShowsTheWinAndTheMissionIsDone) {
    Gathering g;
    g.drive(1);
    g.w.frames(1);
    for (const char* item : {"g1", "g2", "g3"}) g.touch(item);
    EXPECT_EQ(g.arrowTarget(), nullptr);
    // One frame after the last touch nothing is paid yet; the 60 frames that follow complete the
    // one-second delay.
    EXPECT_EQ(g.w.store().getInt("LicznikKasy"), 0);
    g.w.frames(60);
    EXPECT_EQ(g.w.store().getInt("LicznikKasy"), 500);
    EXPECT_EQ(g.w.store().getInt("SocialLevel"), 1);
    EXPECT_EQ(g.w.comp<Text>("spText")->text, "1");
    EXPECT_EQ(g.w.comp<Text>("title")->text, "Won");
    // Just over 3 s, after which the win message has closed and the mission counts as done.
    g.w.frames(181);
    EXPECT_TRUE(g.mission().done());
    EXPECT_FALSE(g.active("info"));
    // Leaves the car and enters it again, which would restart an unfinished mission. The objects
    // stay hidden and the money stays at 500.
    g.drive(2);
    g.w.frames(2);
    g.drive(1);
    g.w.frames(2);
    EXPECT_FALSE(g.active("g1"));  // never runs again in this scene load
    EXPECT_EQ(g.w.store().getInt("LicznikKasy"), 500);
}

TEST(GatheringMission, LeavingTheCarHidesTheRestAndTheNextEntryStartsFromTheFirst) {
    Gathering g;
    g.drive(1);
    g.w.frames(1);
    g.touch("g1");
    g.touch("g2");
    g.drive(2);
    g.w.frames(1);
    EXPECT_FALSE(g.active("g3"));
    EXPECT_FALSE(g.active("info"));
    EXPECT_EQ(g.arrowTarget(), nullptr);
    g.drive(1);
    g.w.frames(1);
    // g1 and g2 had been collected but are back, so leaving the car drops all progress and not
    // just the object still due.
    EXPECT_TRUE(g.active("g1") && g.active("g2") && g.active("g3"));
    EXPECT_TRUE(g.active("info"));
    EXPECT_EQ(g.arrowTarget(), g.w.obj("g1"));
}

TEST(GatheringMission, AnObjectNumberedOutsideOneToThreeHidesAndCollectsNothing) {
    // 0 and 4 lie just outside the valid range on either side. Each gets a fresh world, so nothing
    // carries over.
    for (int n : {0, 4}) {
        Gathering g(n);
        g.drive(1);
        g.w.frames(1);
        g.touch("g1");  // only the real first object collects
        // At this point g2 is due. A stray number that counted as a collection would hide g2 or
        // g3.
        g.w.comp<CharacterGatheringMissionObject>("odd")->onTriggerEnter(*g.w.comp<Collider>("driven"));
        EXPECT_TRUE(g.active("g2") && g.active("g3"));
    }
}

}  // namespace
}  // namespace miasto::test
