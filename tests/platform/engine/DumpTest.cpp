// The dump: every object with its fields, world transforms, references as ids, the profile; and
// the same scene, script and seed giving the same dump.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "platform/engine/Dump.h"
#include "platform/engine/Probe.h"

namespace miasto::test {
namespace {

// Draws from the game's generator every frame.
class Dice : public Component {
public:
    float last = 0;
    int total = 0;
    void update() override {
        // Both draws come from the engine's shared generator, so their order is part of what a
        // seed reproduces.
        last = services().random->range(0.0f, 1.0f);
        total += services().random->range(0, 100);
    }
    // Reflecting the fields carries the drawn numbers into the dump, which lets a different seed
    // show up there.
    static void reflect(Reflector<Dice>& r) { r.field(FIELD(last)).field(FIELD(total)); }
};

// Returns the first match, or null. The pointer leads into the dump passed in, so that must
// outlive it and stay unchanged. The list is flat, so children are found too, and every object
// needs the key, because reading a missing one from a const json is undefined. A null id matches
// no string.
const json* findObject(const json& dump, const std::string& key, const std::string& value) {
    for (const json& o : dump["objects"])
        if (o[key] == value) return &o;
    return nullptr;
}

class Dump : public ::testing::Test {
protected:
    // The scene names its component types by string, so they are registered before a test loads
    // it. This runs again for each test in the same process.
    void SetUp() override {
        registerProbe();
        TypeRegistry::instance().add<Dice>("Dice");
    }
    // Object a refers to b and c, which come later in the list, so references must be resolved
    // across the whole scene. C is an inactive child of the turned and shifted B, so its world
    // transform differs from its local one.
    static json scene() {
        return {{"name", "Dumped"},
                {"objects",
                 {{{"id", "a"},
                   {"name", "A"},
                   {"tag", "Player"},
                   {"layer", 9},
                   {"components",
                    {{{"type", "Holder"}, {"count", 4}, {"part", {{"ref", "c"}}}, {"parts", {{{"ref", "b"}}, nullptr}}},
                     {{"type", "Recorder"}, {"enabled", false}}}}},
                  {{"id", "b"},
                   {"name", "B"},
                   {"position", {5, 0, 0}},
                   {"rotation", {0, -90, 0}},
                   {"children",
                    {{{"id", "c"},
                      {"name", "C"},
                      {"position", {0, 0, 1}},
                      {"rotation", {0, -200, 0}},
                      {"active", false}}}}},
                  {{"id", "dice"}, {"name", "Dice"}, {"components", {{{"type", "Dice"}}}}}}},
                {"templates", {{{"id", "spark"}, {"name", "Spark"}}}}};
    }
};

TEST_F(Dump, EveryObjectAppearsWithWorldTransformFieldsAndReferencesByIdAndTheProfile) {
    TestWorld w;
    w.store().setInt("LicznikKasy", 500);
    w.store().setInt("NumerDomu", 2);
    w.load(scene());
    w.frames(2);
    GameObject* spark = w.scene().instantiate(*w.obj("spark"));
    // Set from code after loading, because the copy does not exist while the scene file is being
    // read.
    w.comp<Holder>("a")->outside = spark;
    json d = dumpState(w.engine());

    EXPECT_EQ(d["scene"], "Dumped");
    EXPECT_EQ(d["frame"], 2);
    EXPECT_EQ(d["profile"], json({{"LicznikKasy", 500}, {"NumerDomu", 2}}));
    ASSERT_EQ(d["objects"].size(), 5u);  // a, b, c, dice and the copy; never the template

    const json* a = findObject(d, "id", "a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ((*a)["tag"], "Player");
    EXPECT_EQ((*a)["layer"], 9);
    EXPECT_EQ((*a)["path"], "A");
    const json& holder = (*a)["components"][0];
    EXPECT_EQ(holder["type"], "Holder");
    EXPECT_EQ(holder["enabled"], true);
    EXPECT_EQ(holder["fields"]["count"], 4);
    // The scene sets neither speed nor note, so these are the component's own defaults and show
    // that untouched fields are dumped too.
    EXPECT_EQ(holder["fields"]["speed"], 1.5);
    EXPECT_EQ(holder["fields"]["note"], "plain");
    EXPECT_EQ(holder["fields"]["part"], "c");
    // The empty entry keeps its place in the list as null.
    EXPECT_EQ(holder["fields"]["parts"], json({"b", nullptr}));
    EXPECT_EQ(holder["fields"]["outside"], "Spark");  // a copy has no id: its path
    EXPECT_EQ(holder["fields"]["recorder"], nullptr);
    EXPECT_EQ((*a)["components"][1]["enabled"], false);

    const json* c = findObject(d, "id", "c");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ((*c)["path"], "B/C");
    EXPECT_EQ((*c)["active"], false);
    EXPECT_EQ((*c)["activeInHierarchy"], false);
    EXPECT_EQ((*findObject(d, "id", "b"))["rotation"], json({0, 270, 0}));
    EXPECT_EQ((*c)["rotation"], json({0, 70, 0}));  // world: -90 - 200 = -290, read as 70
    // C sits one unit ahead of B, and B's yaw of -90 turns ahead into -x: 5 - 1 = 4 on x and 0 on
    // z.
    EXPECT_NEAR((*c)["position"][0].get<double>(), 4, 1e-5);
    EXPECT_NEAR((*c)["position"][2].get<double>(), 0, 1e-5);

    const json* copy = findObject(d, "name", "Spark");
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE((*copy)["id"].is_null());

    // A destroyed target reads as null at once; the destroyed object leaves the dump at once.
    w.scene().destroy(w.obj("c"));
    // No frame runs between the destroy and this dump, so nothing has had the chance to tidy up
    // later.
    json after = dumpState(w.engine());
    EXPECT_EQ(after["objects"].size(), 4u);
    EXPECT_EQ((*findObject(after, "id", "a"))["components"][0]["fields"]["part"], nullptr);
}

TEST_F(Dump, EveryAngleInTheDumpLiesInZeroToThreeSixty) {
    // The angles are negative, beyond a full turn or a hair from 0 or 360, and K adds its own turn
    // to that of a tilted parent. Only the range is checked, not the values.
    TestWorld w({{"name", "Angles"},
                 {"objects",
                  {{{"id", "p"},
                    {"name", "P"},
                    {"rotation", {-30, -720.5, -0.0001}},
                    {"children", {{{"id", "k"}, {"name", "K"}, {"rotation", {10, -10, 370}}}}}},
                   {{"id", "q"}, {"name", "Q"}, {"rotation", {0, 359.99999, 0}}}}}});
    json d = dumpState(w.engine());
    for (const json& o : d["objects"])
        for (const json& angle : o["rotation"]) {
            EXPECT_GE(angle.get<double>(), 0) << o["id"];
            EXPECT_LT(angle.get<double>(), 360) << o["id"];
        }
}

TEST_F(Dump, FloatsAreWrittenAsTheirShortestDecimalAndAHairBelow360ReadsAsZero) {
    // 359.99999 is nearer to 360 than to the next float below, so it is already 360 once stored as
    // a float and has to be brought back to 0.
    TestWorld w({{"name", "Floats"},
                 {"objects",
                  {{{"id", "p"}, {"name", "P"}, {"position", {0.1, -2.7, 1e-3}}, {"rotation", {0, 359.99999, 0}}}}}});
    const std::string text = dumpState(w.engine()).dump();
    // The text itself is searched because reading the numbers back would hide the problem: a float
    // 0.1 widened to double prints as 0.10000000149011612.
    EXPECT_NE(text.find("\"position\":[0.1,-2.7,0.001]"), std::string::npos) << text.substr(0, 400);
    json d = dumpState(w.engine());
    const json* p = findObject(d, "id", "p");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ((*p)["rotation"][1].get<double>(), 0.0);
}

TEST_F(Dump, TheSameSceneScriptAndSeedGiveTheSameDumpAndAnotherSeedDoesNot) {
    json script = {
        {"profile", {{"LicznikKasy", 10}}},
        {"steps",
         {{{"frame", 3}, {"hold", "Auto"}}, {{"at", 0.2}, {"snapshot", "mid"}}, {{"frame", 30}, {"quit", true}}}}};
    // Builds a new world for every run so that nothing carries over from the one before. The
    // script is prepared before the scene loads, as it brings the starting profile.
    auto runOnce = [&](uint64_t seed) {
        TestWorld w(seed);
        Script s = Script::fromJson(script, "determinism.json");
        s.prepare(w.engine());
        w.load(scene());
        return w.run(s);
    };
    std::string first = runOnce(11), second = runOnce(11), other = runOnce(12);
    EXPECT_EQ(first, second);
    // Without this, a dump that left out the random draws would pass the equality above.
    EXPECT_NE(first, other);
    // Shows the snapshot was really taken, so the equality covers the state in mid-run as well as
    // at the end.
    EXPECT_NE(first.find("\"mid\""), std::string::npos);
}

}  // namespace
}  // namespace miasto::test

namespace miasto::test {
namespace {

// The level must match exactly, the text only in part.
bool dumpLogHas(const json& dump, const std::string& level, const std::string& part) {
    for (const json& l : dump["log"])
        if (l["level"] == level && l["text"].get<std::string>().find(part) != std::string::npos) return true;
    return false;
}

// A damaged profile is said in the dump's log, whichever part of the game finds the damage: the
// store (a file that is no database) or the games service (its tables of another shape).
TEST(DumpLog, APlayerProfileFoundDamagedIsReportedInTheDumpsLog) {
    registerTestedTypes();
    TempDir dir;
    const std::string garbage = dir.write("garbage.db", std::string(4096, 'x'));
    // A sound database, but its games_scores table has a single column named what. Opening it
    // succeeds, and the trouble only shows once the tables are used.
    const std::string oddTables = (dir.path / "odd.db").string();
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(oddTables.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE games_scores (what TEXT);", nullptr, nullptr, nullptr), SQLITE_OK);
        // Closed before the engine opens the same file.
        sqlite3_close(db);
    }
    const struct {
        std::string profile, says;
    } cases[] = {{garbage, "cannot be used"}, {oddTables, "Games service: the profile's tables cannot be used"}};
    for (const auto& c : cases) {
        logging::setConsoleEnabled(false);
        // Cleared for each case so that a warning left by an earlier one cannot satisfy this one.
        // It has to come before the engine is built: no frame is run, so the warning must arise
        // during construction.
        logging::clearCaptured();
        EngineOptions o;
        o.profilePath = c.profile;
        Engine engine(o);
        EXPECT_TRUE(dumpLogHas(dumpState(engine), "warning", c.says)) << c.profile;
    }
}

}  // namespace
}  // namespace miasto::test
