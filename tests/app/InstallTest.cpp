// `cmake --install` to a fresh prefix gives a copy that runs from any folder: it finds its scenes
// beside itself (or where MIASTO_DATA_DIR says), never through the source tree; the desktop entry
// and the metainfo are in their standard places and pass their validators.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "app/RunCommand.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

using miasto::test::Result;
using miasto::test::run;

std::string q(const fs::path& p) { return "'" + p.string() + "'"; }

class Installed : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::random_device rd;
        do root = fs::temp_directory_path() / ("miasto-install-" + std::to_string(rd()));
        while (!fs::create_directory(root));
        Result r = run("cmake --install " + q(MIASTO_BUILD_DIR) + " --prefix " + q(root / "prefix"));
        installed = r.status == 0;
        log = r.output;
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    static inline fs::path root;
    static inline bool installed = false;
    static inline std::string log;
};

TEST_F(Installed, TheCopyRunsFromAnotherFolderWithItsOwnScenes) {
    ASSERT_TRUE(installed) << log;
    const fs::path exe = root / "prefix/bin/miasto";
    ASSERT_TRUE(fs::exists(exe));
    EXPECT_TRUE(fs::exists(root / "prefix/share/miasto/scenes/LevelSelector.json"));
    EXPECT_TRUE(fs::exists(root / "prefix/share/miasto/scenes/MiastoBeta.json"));
    fs::create_directories(root / "elsewhere");
    Result r =
        run("cd " + q(root / "elsewhere") + " && " + q(exe) + " --headless --profile :memory: --frames 5 --dump -");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_THAT(r.output, HasSubstr("\"scene\": \"LevelSelector\""));
    // MIASTO_DATA_DIR points elsewhere: a folder without scenes is an error naming that folder.
    Result moved = run("cd " + q(root / "elsewhere") + " && MIASTO_DATA_DIR=" + q(root / "elsewhere") + " " + q(exe) +
                       " --headless --profile :memory: --frames 5");
    EXPECT_EQ(moved.status, 3) << moved.output;
    EXPECT_THAT(moved.output, HasSubstr((root / "elsewhere").string()));
}

TEST_F(Installed, TheDesktopEntryAndTheMetainfoAreValid) {
    ASSERT_TRUE(installed) << log;
    const fs::path desktop = root / "prefix/share/applications/org.miasto.Miasto.desktop";
    const fs::path meta = root / "prefix/share/metainfo/org.miasto.Miasto.metainfo.xml";
    ASSERT_TRUE(fs::exists(desktop));
    ASSERT_TRUE(fs::exists(meta));
    EXPECT_TRUE(fs::exists(root / "prefix/share/icons/hicolor/scalable/apps/org.miasto.Miasto.svg"));
    Result d = run("desktop-file-validate " + q(desktop));
    EXPECT_EQ(d.status, 0) << d.output;
    Result m = run("appstreamcli validate --no-net " + q(meta));
    EXPECT_EQ(m.status, 0) << m.output;
}

}  // namespace
