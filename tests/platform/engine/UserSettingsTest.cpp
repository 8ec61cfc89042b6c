// The settings file: a round trip, values put right with a warning, a broken file kept untouched
// (defaults in use) until the player saves, and the save written whole.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine/UserSettings.h"
#include "platform/scene/TestWorld.h"

namespace miasto::test {
namespace {

TEST(UserSettings, SavedSettingsComeBackAsTheyWere) {
    TempDir dir;
    const std::string path = dir.file("cfg/miasto/settings.json");
    SettingsFile a;
    EXPECT_TRUE(a.load(path));  // no file yet: the defaults
    EXPECT_EQ(a.values(), UserSettings{});
    // The three volumes differ from each other, so two fields swapped on writing or reading would
    // show up.
    a.values() = {.masterVolume = 0.5f,
                  .musicVolume = 0.2f,
                  .effectsVolume = 0.9f,
                  .windowMode = WindowMode::Windowed,
                  .uiScale = 1.25f,
                  .quality = QualityPreset::Low,
                  .renderScale = 0.75f,
                  .vsync = false,
                  .minimap = false};
    ASSERT_TRUE(a.save()) << a.error();
    // A second object reads the file, so the values come from disk and not from what the first one
    // still holds in memory.
    SettingsFile b;
    EXPECT_TRUE(b.load(path));
    EXPECT_EQ(b.values(), a.values());
    // Nothing of the temporary file is left beside it.
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
        files += e.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST(UserSettings, ValuesOutOfRangeOrOfTheWrongKindAreSetRightWithAWarning) {
    std::string warnings;
    // Numbers out of range move to the nearest limit: 7 becomes 1.0 and 0.1 becomes 0.75. A wrong
    // type or an unknown word gives the default instead.
    UserSettings s = SettingsFile::fromJson(
        R"({"masterVolume": 7, "musicVolume": "loud", "windowMode": "borderless", "uiScale": 0.1,
            "quality": "high", "vsync": 1, "mystery": true})",
        warnings);
    EXPECT_EQ(s.masterVolume, 1.0f);
    EXPECT_EQ(s.musicVolume, UserSettings{}.musicVolume);
    EXPECT_EQ(s.windowMode, UserSettings{}.windowMode);
    EXPECT_EQ(s.uiScale, 0.75f);
    EXPECT_EQ(s.quality, QualityPreset::High);
    EXPECT_EQ(s.vsync, true);
    for (const char* key : {"masterVolume", "musicVolume", "windowMode", "uiScale", "vsync", "mystery"})
        EXPECT_NE(warnings.find(key), std::string::npos) << key;
    // The one valid key must not be mentioned, so a blanket warning does not pass.
    EXPECT_EQ(warnings.find("quality"), std::string::npos);
}

TEST(UserSettings, ABrokenFileIsReportedAndKeptUntilThePlayerSaves) {
    TempDir dir;
    // Three ways to be broken: JSON cut off midway, valid JSON that is not an object, and an empty
    // file, which unlike a missing one counts as an error.
    for (const char* broken : {"{\"masterVolume\": 0.5,", "[1, 2]", ""}) {
        const std::string path = dir.write("settings.json", std::string(broken));
        SettingsFile f;
        EXPECT_FALSE(f.load(path)) << broken;
        EXPECT_NE(f.error().find(path), std::string::npos);
        EXPECT_EQ(f.values(), UserSettings{});
        EXPECT_EQ(readText(path), broken);  // loading never rewrites it
        // A failed load still leaves the object usable and tied to the path, so this save replaces
        // the broken text.
        f.values().masterVolume = 0.3f;
        ASSERT_TRUE(f.save());
        SettingsFile again;
        EXPECT_TRUE(again.load(path));
        EXPECT_FLOAT_EQ(again.values().masterVolume, 0.3f);
    }
}

TEST(UserSettings, AFolderThatCannotBeWrittenFailsTheSaveAndSaysSo) {
    TempDir dir;
    // A regular file stands where a folder is needed, so the save fails whatever rights the user
    // running the tests has.
    const std::string blocker = dir.write("notADir", std::string("x"));
    SettingsFile f;
    f.load(blocker + "/miasto/settings.json");
    EXPECT_FALSE(f.save());
    EXPECT_FALSE(f.error().empty());
}

}  // namespace
}  // namespace miasto::test
