/*
 * Checks a store of 32-bit integers under text keys that lives in an SQLite file or, for the path
 * ":memory:", in memory only. Most file tests write through one store and read through another, so
 * that the values must have passed through the file; one of them has the writer killed in a child
 * process. Raw SQL and raw bytes prepare files the store did not write itself: damaged, foreign or
 * holding values of other types. For a file it cannot use, open returns false but the store must
 * still work for the rest of the run. The fixture gives each file test a folder of its own, and
 * the last test covers how the default path follows the environment.
 */
#include "platform/store/SettingsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>

#include "platform/core/Log.h"

using miasto::SettingsStore;
namespace fs = std::filesystem;

namespace {

// The two ends of the value range, stored in the profile below to show that neither is cut or
// treated as a special value.
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// Keys the profile really uses next to keys that would break SQL pasted together by hand.
const std::map<std::string, int32_t> kProfile = {
    {"NumerDrona", 2},
    {"numerdrona", 7},
    {"LicznikKasy", kMax},
    {"RecordTime", kMin},
    {"cenyaut3", 1},
    {"it's'); DROP TABLE settings; --", 5},
    {"", -1},
    {"żółw", 42},
    {std::string("nul\0inside", 10), 9},
};

// Reads in binary so that comparisons are byte for byte. A file that cannot be opened gives an
// empty string, not an error.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The temporary stream is closed at the end of the statement, so the bytes are written out before
// the function returns. An existing file is replaced.
void writeFile(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// Reaches the file through SQLite directly, past the store's own rules. A failed ASSERT here only
// leaves this helper, so the calling test carries on.
void execRaw(const fs::path& p, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

// Gives each test an empty folder named after the process and the test, so that test programs
// running side by side do not share files.
class StoreFileTest : public testing::Test {
protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        // Names of parameterized tests contain slashes, which would turn the folder name into a
        // nested path.
        for (char& c : name)
            if (c == '/') c = '_';
        m_dir = fs::temp_directory_path() / ("miasto-store-" + std::to_string(getpid()) + "-" + name);
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override {
        std::error_code ec;
        // Removing entries needs write permission on the folder, so the owner's rights are added
        // back first. Both calls report through the error code, which is ignored, so cleaning up
        // does not throw.
        fs::permissions(m_dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(m_dir, ec);
    }
    std::string file(const std::string& name = "profile.db") const { return (m_dir / name).string(); }

    fs::path m_dir;
};

}  // namespace

TEST(SettingsStore, ReadsBackExactlyWhatWasWrittenUnderTheExactKey) {
    SettingsStore store;
    ASSERT_TRUE(store.open(":memory:"));
    EXPECT_EQ(store.getInt("LicznikKasy"), 0);
    EXPECT_FALSE(store.hasKey("LicznikKasy"));

    for (const auto& [key, value] : kProfile) store.setInt(key, value);
    // Comparing whole maps also covers the awkward keys: the empty one, the two that differ only
    // in case, and the ten-character one with a nul in the middle, which would be cut to "nul" if
    // handled as a C string.
    EXPECT_EQ(store.all(), kProfile);
    EXPECT_EQ(store.getInt("NUMERDRONA"), 0);
    EXPECT_FALSE(store.hasKey("NumerDrona "));

    // A second write to a key replaces the first, and the key spelled in lower case keeps its own
    // value of 7.
    store.setInt("NumerDrona", 3);
    store.setInt("NumerDrona", -4);
    EXPECT_EQ(store.getInt("NumerDrona"), -4);
    EXPECT_EQ(store.getInt("numerdrona"), 7);
}

TEST(SettingsStore, MemoryStoresAreThrownAway) {
    SettingsStore a, b;
    ASSERT_TRUE(a.open(":memory:"));
    ASSERT_TRUE(b.open(":memory:"));
    a.setInt("Crystals", 3);
    EXPECT_EQ(b.getInt("Crystals"), 0);
    // Opening again on an already open store starts a new empty database; the value 3 is gone.
    ASSERT_TRUE(a.open(":memory:"));
    EXPECT_TRUE(a.all().empty());
}

TEST_F(StoreFileTest, SecondStoreReadsWhatTheFirstWrote) {
    SettingsStore writer;
    ASSERT_TRUE(writer.open(file()));
    for (const auto& [key, value] : kProfile) writer.setInt(key, value);
    // Writing 0 is not the same as removing: the key must still be in the full list, with the
    // value 0.
    writer.setInt("cenyaut3", 0);

    auto expected = kProfile;
    expected["cenyaut3"] = 0;

    SettingsStore whileOpen;  // the writer still holds the file
    ASSERT_TRUE(whileOpen.open(file()));
    EXPECT_EQ(whileOpen.all(), expected);

    writer.close();
    SettingsStore later;
    ASSERT_TRUE(later.open(file()));
    EXPECT_EQ(later.all(), expected);
    EXPECT_EQ(later.path(), file());
}

TEST_F(StoreFileTest, DeleteAllWipesTheFileAndLaterWritesStay) {
    for (const char* path : {":memory:", "file"}) {
        SCOPED_TRACE(path);
        // The word "file" only marks the second round and is swapped for a real path here; the
        // same steps then run in memory and on disk.
        const std::string where = std::string(path) == "file" ? file() : path;
        SettingsStore store;
        ASSERT_TRUE(store.open(where));
        store.setInt("SocialLevel", 12);
        store.setInt("kupiony1", 1);
        // After the wipe only keys written later may exist, so kupiony1 must be missing from the
        // full comparison below.
        store.deleteAll();
        EXPECT_EQ(store.getInt("SocialLevel"), 0);
        store.setInt("SocialLevel", 35);
        store.setInt("LicznikKasy", 200000);
        const std::map<std::string, int32_t> expected = {{"SocialLevel", 35}, {"LicznikKasy", 200000}};
        EXPECT_EQ(store.all(), expected);
        if (where == file()) {
            SettingsStore again;
            ASSERT_TRUE(again.open(where));
            EXPECT_EQ(again.all(), expected);
        }
    }
}

// SIGKILL cannot be caught, so no destructor or close runs in the child: each write must have
// reached the file by the time setInt returns.
TEST_F(StoreFileTest, WriteSurvivesTheProcessBeingKilledRightAfterIt) {
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        SettingsStore store;
        // The child uses plain checks and _exit, because a failed ASSERT would return into a
        // second copy of the test runner. Exit status 1 means the store did not open, 2 that the
        // signal did not end the process; the parent reports either one.
        if (!store.open(file())) _exit(1);
        for (int i = 0; i < 50; ++i) store.setInt("cenydronow" + std::to_string(i), i * 3);
        store.setInt("LicznikKasy", 12345);
        raise(SIGKILL);
        _exit(2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

    SettingsStore store;
    ASSERT_TRUE(store.open(file()));
    EXPECT_EQ(store.getInt("LicznikKasy"), 12345);
    EXPECT_EQ(store.getInt("cenydronow49"), 147);
    // 50 numbered keys and LicznikKasy make 51; the last numbered one holds 49 * 3 = 147.
    EXPECT_EQ(store.all().size(), 51u);
}

TEST_F(StoreFileTest, CreatesMissingFolders) {
    const std::string deep = (m_dir / "a" / "b" / "c" / "profile.db").string();
    {
        SettingsStore store;
        ASSERT_TRUE(store.open(deep));
        store.setInt("NumerGry", 1);
    }
    EXPECT_TRUE(fs::is_regular_file(deep));
    SettingsStore store;
    ASSERT_TRUE(store.open(deep));
    EXPECT_EQ(store.getInt("NumerGry"), 1);
}

// Each case spoils the path in its own way; the store must refuse it, run empty in memory, keep
// working, and leave the player's file as it found it.
TEST_F(StoreFileTest, UnusableFileReadsEmptyAndRunsInMemory) {
    struct Case {
        const char* name;
        std::string path;
        std::optional<std::string> bytes;  // what is on disk before, compared after
    };
    const std::string junk(4096, '\x5a');
    // Starts with the 16-byte signature of an SQLite file, the closing nul included, so a check of
    // the signature alone would accept it; the rest is not a valid database.
    const std::string header = "SQLite format 3" + std::string(1, '\0') + std::string(2000, '\xff');
    writeFile(file("junk.db"), junk);
    writeFile(file("header.db"), header);
    fs::create_directories(file("folder.db"));
    writeFile(file("plainfile"), "x");
    // The table has the name the store uses but other columns, so finding a table called settings
    // is not enough.
    execRaw(file("foreign.db"), "CREATE TABLE settings (a, b, c); INSERT INTO settings VALUES (1, 2, 3);");
    const std::string foreign = readFile(file("foreign.db"));

    const Case cases[] = {
        {"garbage bytes", file("junk.db"), junk},
        {"broken database", file("header.db"), header},
        {"a folder", file("folder.db"), std::nullopt},
        {"folder blocked by a file", file("plainfile") + "/profile.db", std::nullopt},
        {"table of another shape", file("foreign.db"), foreign},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsStore store;
        EXPECT_FALSE(store.open(c.path));
        EXPECT_TRUE(store.all().empty());
        store.setInt("Crystals", 4);
        EXPECT_EQ(store.getInt("Crystals"), 4);
        // Wiping must also stay within the memory copy and not touch the file that was refused.
        store.deleteAll();
        EXPECT_EQ(store.getInt("Crystals"), 0);
        store.setInt("Crystals", 5);
        // Closed before the comparison, so that anything written on closing would show up too.
        store.close();
        if (c.bytes) {
            // Compared inside EXPECT_TRUE so that a failure prints the short message and not
            // thousands of raw bytes.
            EXPECT_TRUE(readFile(c.path) == *c.bytes) << "the file was changed";
        }
    }
    EXPECT_TRUE(fs::is_directory(file("folder.db")));
    EXPECT_TRUE(fs::is_regular_file(file("plainfile")));
}

// Another program's database given as the profile: read-only at first look, then left alone: no
// table added, no journal switched, not a byte changed; its messages reach the game's log.
TEST_F(StoreFileTest, AnotherProgramsDatabaseIsNeverChanged) {
    execRaw(file("other.db"),
            "CREATE TABLE photos (id INTEGER PRIMARY KEY, path TEXT); INSERT INTO photos VALUES (1, 'a.png');");
    const std::string before = readFile(file("other.db"));
    // Empties the captured log first, so a matching warning can only come from the open below.
    miasto::logging::clearCaptured();
    {
        SettingsStore store;
        EXPECT_FALSE(store.open(file("other.db")));
        store.setInt("LicznikKasy", 5);
        EXPECT_EQ(store.getInt("LicznikKasy"), 5);
    }
    EXPECT_TRUE(readFile(file("other.db")) == before) << "the file was changed";
    // SQLite keeps a file with this ending beside a database in write-ahead mode, so one here
    // would mean the journal had been switched.
    EXPECT_FALSE(fs::exists(file("other.db-wal")));
    bool logged = false;
    for (const auto& line : miasto::logging::captured())
        logged |= line.level == miasto::LogLevel::Warning &&
            line.text.find("not this game's profile") != std::string::npos &&
            line.text.find("other.db") != std::string::npos;
    EXPECT_TRUE(logged);
}

// Every table the game writes counts as its own: the settings and the games service's tables.
TEST_F(StoreFileTest, AProfileWithTheGamesServiceTablesIsTheGamesOwn) {
    // The file has no settings table yet, only tables of the games service; open must accept it,
    // and a setting written afterwards must survive reopening.
    execRaw(file(),
            "CREATE TABLE games_user (id TEXT PRIMARY KEY NOT NULL, name TEXT NOT NULL);"
            "CREATE TABLE games_scores (n INTEGER PRIMARY KEY AUTOINCREMENT, leaderboard TEXT NOT NULL, score INTEGER);"
            "INSERT INTO games_scores (leaderboard, score) VALUES ('race', 47);");
    {
        SettingsStore store;
        ASSERT_TRUE(store.open(file()));
        store.setInt("SocialLevel", 35);
    }
    SettingsStore again;
    ASSERT_TRUE(again.open(file()));
    EXPECT_EQ(again.getInt("SocialLevel"), 35);
    // The rows are not looked at: the statement fails to run if the table has gone, and that is
    // the check.
    execRaw(file(), "SELECT score FROM games_scores");
}

TEST_F(StoreFileTest, FileWithoutPermissionReadsEmpty) {
    for (const fs::perms perms : {fs::perms::none, fs::perms::owner_read}) {
        SCOPED_TRACE(static_cast<int>(perms));
        {
            // Starts each round without the file of the previous one; in the first round there is
            // nothing to remove, which is not an error.
            fs::remove(file());
            SettingsStore store;
            ASSERT_TRUE(store.open(file()));
            store.setInt("LicznikKasy", 10);
        }
        fs::permissions(file(), perms);
        // Some users, root for one, can write whatever the permissions say, and the case cannot be
        // set up for them. Opening for append leaves the contents as they are.
        if (std::ofstream(file(), std::ios::app).good()) GTEST_SKIP() << "this user writes files without permission";
        SettingsStore store;
        EXPECT_FALSE(store.open(file()));
        // A file that can be read is loaded read-only; one that cannot reads as empty.
        EXPECT_EQ(store.getInt("LicznikKasy"), perms == fs::perms::none ? 0 : 10);
        // Even where the old value 10 was loaded, the new one is kept for this run although open
        // returned false.
        store.setInt("LicznikKasy", 11);
        EXPECT_EQ(store.getInt("LicznikKasy"), 11);
        fs::permissions(file(), fs::perms::owner_all);
    }
}

TEST_F(StoreFileTest, ValuesOfAnotherTypeReadAsZero) {
    {
        SettingsStore store;
        ASSERT_TRUE(store.open(file()));
        store.setInt("good", 8);
    }
    // The last three sit around the 32-bit range: 4294967296 is above it, -2147483649 is one below
    // the minimum and would wrap to 2147483647 if simply cut, and -2147483648 is the minimum
    // itself and still valid.
    execRaw(file(),
            "INSERT INTO settings VALUES ('text', 'abc'), ('real', 2.5), ('blob', x'0102'), ('null', NULL),"
            " ('big', 4294967296), ('small', -2147483649), ('edge', -2147483648);");
    SettingsStore store;
    EXPECT_TRUE(store.open(file()));
    for (const char* key : {"text", "real", "blob", "null", "big", "small"}) {
        EXPECT_EQ(store.getInt(key), 0) << key;
    }
    EXPECT_EQ(store.getInt("good"), 8);
    EXPECT_EQ(store.getInt("edge"), kMin);
    // An integer written over the text row replaces it for good, as the second store confirms.
    store.setInt("text", 6);
    SettingsStore again;
    ASSERT_TRUE(again.open(file()));
    EXPECT_EQ(again.getInt("text"), 6);
}

TEST(SettingsStore, DefaultPathFollowsTheDataHome) {
    struct Case {
        const char* xdg;  // nullptr: unset
        const char* expected;
    };
    const Case cases[] = {
        {"/data/home", "/data/home/miasto/profile.db"},
        {"", "/users/gracz/.local/share/miasto/profile.db"},
        {nullptr, "/users/gracz/.local/share/miasto/profile.db"},
    };
    const char* oldHome = std::getenv("HOME");
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // The values are copied because the pointers from getenv may stop being valid once setenv
    // changes the variables.
    const std::optional<std::string> home = oldHome ? std::optional<std::string>(oldHome) : std::nullopt;
    const std::optional<std::string> xdg = oldXdg ? std::optional<std::string>(oldXdg) : std::nullopt;

    setenv("HOME", "/users/gracz", 1);
    for (const Case& c : cases) {
        if (c.xdg)
            setenv("XDG_DATA_HOME", c.xdg, 1);
        else
            unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(SettingsStore::defaultPath(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }

    // The environment belongs to the whole process, so later tests would see the changed values. A
    // variable that was unset before is unset again, not left empty.
    home ? setenv("HOME", home->c_str(), 1) : unsetenv("HOME");
    xdg ? setenv("XDG_DATA_HOME", xdg->c_str(), 1) : unsetenv("XDG_DATA_HOME");
}
