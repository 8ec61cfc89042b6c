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

std::filesystem::path tempFile() {
    std::random_device rd;
    return std::filesystem::temp_directory_path() / ("miasto-keys-" + std::to_string(rd())) / "miasto" / "bindings.json";
}

TEST(BindingsFile, FirstRunWritesTheDefaultsAnEditIsReadBackAndABrokenFileFallsBack) {
    logging::setConsoleEnabled(false);
    auto path = tempFile();
    InputBindings first = loadBindings(path.string());
    EXPECT_EQ(first.keyButtons.at("e"), "Auto");
    ASSERT_TRUE(std::filesystem::exists(path));

    std::ofstream(path) << R"({"keys": {"f": "Auto", "space": "Jump"},
                              "axes": [{"axis": "Vertical", "negative": "k", "positive": "i"}]})";
    InputBindings edited = loadBindings(path.string());
    EXPECT_EQ(edited.keyButtons.at("f"), "Auto");
    EXPECT_EQ(edited.keyButtons.count("e"), 0u);
    ASSERT_EQ(edited.keyAxes.size(), 1u);
    EXPECT_EQ(edited.keyAxes[0].positiveKey, "i");

    std::ofstream(path) << "{ not json";
    InputBindings broken = loadBindings(path.string());
    EXPECT_EQ(broken.keyButtons.at("e"), "Auto");
    std::filesystem::remove_all(path.parent_path().parent_path());
}

}  // namespace
