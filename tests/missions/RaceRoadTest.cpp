// The road of one typical event, played through the game's own scenes: from the level selector
// into the city, MISSIONS, the street race, the arrow to its start, into the hover car, through
// the three gates, the win, and then the money, the record, the social level, its achievement and
// the race leaderboard read from the dump. Twice, with the same dump.
#include "platform/engine/Dump.h"
#include "platform/scene/TestWorld.h"

namespace miasto::test {
namespace {

json playRoad() {
    registerAllComponents();
    logging::setConsoleEnabled(false);
    logging::clearCaptured();
    EngineOptions o;
    o.scenesDir = std::string(MIASTO_SOURCE_DIR) + "/scenes";
    o.profilePath = ":memory:";
    o.seed = 3;
    Engine engine(o);
    Script script = Script::fromFile(fixture("missions/race-road.json"));
    script.prepare(engine);
    engine.start("LevelSelector");
    return json::parse(runHeadless(engine, &script));
}

const json* object(const json& doc, const std::string& id) {
    for (const json& o : doc["objects"])
        if (o["id"] == id) return &o;
    return nullptr;
}

json field(const json& doc, const std::string& id, const std::string& type, const std::string& name) {
    const json* o = object(doc, id);
    if (!o) return nullptr;
    for (const json& c : (*o)["components"])
        if (c["type"] == type) return c["fields"][name];
    return nullptr;
}

bool active(const json& doc, const std::string& id) {
    const json* o = object(doc, id);
    return o && (*o)["active"].get<bool>();
}

TEST(RaceRoad, FromTheTitleScreenThroughTheRaceToTheLeaderboard) {
    const json d = playRoad();
    EXPECT_EQ(d["scenesLoaded"], json({"LevelSelector", "MiastoBeta"}));
    const json& snap = d["snapshots"];

    EXPECT_TRUE(active(snap["panel"], "missionCanvas"));
    EXPECT_FALSE(active(snap["chosen"], "missionCanvas"));
    EXPECT_EQ(field(snap["chosen"], "navigationArrow", "NavigationArrows", "target"), "raceStart");
    EXPECT_TRUE(active(snap["chosen"], "arrowModel"));

    EXPECT_EQ(field(snap["briefing"], "car1/doorL", "CharacterEnterCar", "Autodziala"), 1);
    EXPECT_EQ(field(snap["briefing"], "navigationArrow", "NavigationArrows", "target"), "raceGate1");
    EXPECT_TRUE(active(snap["briefing"], "missionInfo"));
    for (const char* g : {"raceGate1", "raceGate2", "raceGate3"}) EXPECT_TRUE(active(snap["briefing"], g)) << g;
    EXPECT_FALSE(active(snap["briefing"], "raceStart"));

    // The minimap shows the race's start flag until the race begins, then its three gates up the street.
    const int atDoor = field(snap["atDoor"], "minimap", "Minimap", "targetsShown").get<int>();
    EXPECT_GE(atDoor, 1);
    EXPECT_EQ(field(snap["briefing"], "minimap", "Minimap", "targetsShown").get<int>(), atDoor - 1 + 3);

    EXPECT_TRUE(active(snap["racing"], "raceTimer"));
    EXPECT_GT(field(snap["racing"], "raceMission", "CharacterRacingMission", "time").get<float>(), 0.0f);

    for (const char* g : {"raceGate1", "raceGate2", "raceGate3"}) EXPECT_FALSE(active(d, g)) << g;
    EXPECT_EQ(field(d, "navigationArrow", "NavigationArrows", "target"), nullptr);
    const int record = d["profile"]["RecordTime"].get<int>();
    EXPECT_GT(record, 0);
    EXPECT_LT(record, 32);
    EXPECT_EQ(d["profile"]["LicznikKasy"], 2000);
    EXPECT_EQ(d["profile"]["SocialLevel"], 1);
    EXPECT_EQ(field(d, "socialPassText", "Text", "text"), "1");
    EXPECT_EQ(d["services"]["signedIn"], true);
    EXPECT_EQ(d["services"]["achievements"], json({"achievement_first_sp_points"}));
    EXPECT_EQ(
        d["services"]["scores"],
        json::parse(R"([{"leaderboard": "leaderboard_race_champions", "score": )" + std::to_string(record) + "}]"));

    EXPECT_EQ(playRoad(), d);
}

}  // namespace
}  // namespace miasto::test
