// The player's key bindings file: written with the defaults on first run, read back when edited,
// and a broken one falls back to the defaults.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "BindingsFile.h"
#include "platform/core/Log.h"

namespace {

using namespace miasto;

// Exercises the bindings reader from two sides. loadBindings gets a real path inside a randomly
// named folder under the system's temporary directory, while parseBindings gets the JSON text
// directly, plus the file name its warnings should carry. The parsing tests then look for those
// warnings in the shared log capture, which they clear before a parse so that a count covers that
// parse alone.
std::filesystem::path tempFile() {
    std::random_device rd;
    return std::filesystem::temp_directory_path() / ("miasto-keys-" + std::to_string(rd())) / "miasto" / "bindings.json";
}

TEST(BindingsFile, FirstRunWritesTheDefaultsAnEditIsReadBackAndABrokenFileFallsBack) {
    logging::setConsoleEnabled(false);
    auto path = tempFile();
    // tempFile only makes up a path, so neither the file nor its two parent folders exist yet;
    // loadBindings has to create them all.
    InputBindings first = loadBindings(path.string());
    EXPECT_EQ(first.keyButtons.at("e"), "Auto");
    ASSERT_TRUE(std::filesystem::exists(path));

    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // next load.
    std::ofstream(path) << R"({"keys": {"f": "Auto", "space": "Jump"},
                              "axes": [{"axis": "Vertical", "negative": "k", "positive": "i"}]})";
    InputBindings edited = loadBindings(path.string());
    EXPECT_EQ(edited.keyButtons.at("f"), "Auto");
    // A "keys" section replaces the default keys instead of adding to them: "e" is gone because
    // the file does not list it.
    EXPECT_EQ(edited.keyButtons.count("e"), 0u);
    ASSERT_EQ(edited.keyAxes.size(), 1u);
    EXPECT_EQ(edited.keyAxes[0].positiveKey, "i");

    std::ofstream(path) << "{ not json";
    InputBindings broken = loadBindings(path.string());
    EXPECT_EQ(broken.keyButtons.at("e"), "Auto");
    // Two steps up from bindings.json is the random folder, so the whole tree goes.
    std::filesystem::remove_all(path.parent_path().parent_path());
}

int warningsMentioning(const std::string& a, const std::string& b) {
    int n = 0;
    // Both texts must occur in the same warning, and the search is case-sensitive.
    for (const LogLine& l : logging::captured())
        n += l.level == LogLevel::Warning && l.text.find(a) != std::string::npos && l.text.find(b) != std::string::npos;
    return n;
}

// A section of the wrong shape is reported and its defaults stay; the rest of the file still counts.
TEST(BindingsFile, SectionsOfTheWrongShapeKeepTheirDefaults) {
    logging::setConsoleEnabled(false);
    const InputBindings defaults = parseBindings("{}", "b.json");
    for (const char* keys : {"null", "\"e\"", "[\"e\", \"w\"]", "5"}) {
        SCOPED_TRACE(keys);
        logging::clearCaptured();
        // The valid "fullscreen" after the bad section shows that reading carries on.
        InputBindings b = parseBindings(std::string(R"({"keys": )") + keys + R"(, "fullscreen": "F12"})", "b.json");
        EXPECT_EQ(b.keyButtons, defaults.keyButtons);
        EXPECT_EQ(b.keyButtons.count("0"), 0u) << "an array must not bind keys named by its positions";
        EXPECT_EQ(b.fullscreenKey, "f12");
        EXPECT_EQ(warningsMentioning("b.json", "'keys'"), 1);
    }
    for (const char* other : {R"({"axes": {"axis": "Vertical"}})", R"({"buttons": ["a"]})", R"({"fullscreen": 11})"}) {
        SCOPED_TRACE(other);
        logging::clearCaptured();
        InputBindings b = parseBindings(other, "b.json");
        EXPECT_EQ(b.keyAxes.size(), defaults.keyAxes.size());
        EXPECT_EQ(b.controllerButtons, defaults.controllerButtons);
        EXPECT_EQ(b.fullscreenKey, "f11");
        EXPECT_EQ(warningsMentioning("b.json", ""), 1);
    }
}

TEST(BindingsFile, NamesAreMatchedWithoutRegardToCaseAndEachUnknownOneIsReportedOnce) {
    logging::setConsoleEnabled(false);
    logging::clearCaptured();
    InputBindings b = parseBindings(R"({"keys": {"F": "Auto", "Left Shift": "Drift", "Esc": "Pause", "P": "Pause"},
                                        "buttons": {"Y": "Boost", "START": "Pause", "Turbo": "Jump"},
                                        "axes": [{"axis": "Vertical", "negative": "K", "positive": "Esc"},
                                                 {"axis": "Horizontal", "negative": "J", "positive": "L"}]})",
                                    "mine.json");
    // An unknown name costs only its own entry: "Esc" is dropped, while "P" still binds Pause.
    EXPECT_EQ(b.keyButtons, (std::map<std::string, std::string>{{"f", "Auto"}, {"left shift", "Drift"}, {"p", "Pause"}}));
    EXPECT_EQ(b.controllerButtons,
              (std::map<ControllerButton, std::string>{{ControllerButton::Y, "Boost"}, {ControllerButton::Start, "Pause"}}));
    // One unknown key drops the whole axis: Vertical goes because of "Esc", although "K" is valid,
    // so Horizontal is at index 0.
    ASSERT_EQ(b.keyAxes.size(), 1u);
    EXPECT_EQ(b.keyAxes[0].negativeKey, "j");
    EXPECT_EQ(warningsMentioning("mine.json", "'Esc'"), 1) << "named in keys and in axes, reported once";
    EXPECT_EQ(warningsMentioning("mine.json", "'Turbo'"), 1);
}

}  // namespace
