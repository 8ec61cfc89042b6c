// The game as a desktop program: --help tells a new player the controls, where the files live and
// what the exit statuses mean; a machine without OpenGL 3.3 gets words it can act on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/RunCommand.h"

namespace {

using ::testing::HasSubstr;

using miasto::test::Result;
using miasto::test::run;

const std::string kExe = std::string("'") + MIASTO_EXE + "'";

TEST(Desktop, HelpListsTheControlsTheFilesAndTheExitStatuses) {
    Result r = run("XDG_CONFIG_HOME=/nonexistent/cfg XDG_DATA_HOME=/nonexistent/data " + kExe + " --help");
    EXPECT_EQ(r.status, 0);
    EXPECT_THAT(r.output, HasSubstr("get in or out of a car"));
    EXPECT_THAT(r.output, HasSubstr("/nonexistent/data/miasto/profile.db"));
    EXPECT_THAT(r.output, HasSubstr("/nonexistent/cfg/miasto/bindings.json"));
    EXPECT_THAT(r.output, HasSubstr("/nonexistent/cfg/miasto/settings.json"));
    EXPECT_THAT(r.output, HasSubstr("Exit status: 0"));
}

TEST(Desktop, WithoutOpenGl33TheGameSaysWhatToTryAndExitsWithOne) {
    const char* d = std::getenv("DISPLAY");
    if (!d || !*d) GTEST_SKIP() << "no display";
    // Mesa told to offer only OpenGL 3.0 stands for an old driver.
    Result r =
        run("MESA_GL_VERSION_OVERRIDE=3.0 ASAN_OPTIONS=detect_leaks=0 " + kExe + " --profile :memory: --frames 3");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_THAT(r.output, HasSubstr("needs OpenGL 3.3"));
    EXPECT_THAT(r.output, HasSubstr("updating the graphics drivers"));
    EXPECT_THAT(r.output, HasSubstr("LIBGL_ALWAYS_SOFTWARE=1"));
}

}  // namespace
