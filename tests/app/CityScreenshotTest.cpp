// The city as a player first sees it: the game is started in a window, saves a screenshot, and the
// picture is checked region by region (not against a golden image).
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* at(int x, int y) const { return &rgb[3 * (static_cast<size_t>(y) * w + x)]; }
};

class TempDir {
public:
    TempDir() {
        std::random_device rd;
        do path = std::filesystem::temp_directory_path() / ("miasto-shot-" + std::to_string(rd()));
        while (!std::filesystem::create_directory(path));
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

bool haveDisplay() {
    const char* d = std::getenv("DISPLAY");
    return d && *d;
}

Picture shoot(const std::string& extraArgs, const std::filesystem::path& png) {
    // The game writes its key bindings on a first windowed run: keep them in the test's folder.
    // The system's GL driver and D-Bus keep allocations to the end of the process, which the
    // sanitizer build's leak checker would count against the game; the game's own code is
    // leak-checked by the headless tests.
    std::string cmd = "ASAN_OPTIONS=detect_leaks=0 XDG_CONFIG_HOME='" + png.parent_path().string() + "' '" +
        std::string(MIASTO_EXE) + "' --profile :memory: --seed 1 --scenes '" + MIASTO_SOURCE_DIR + "/scenes' " +
        extraArgs + " --screenshot '" + png.string() + "' > /dev/null 2>&1";
    int raw = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << cmd;
    Picture p;
    int n = 0;
    unsigned char* data = stbi_load(png.string().c_str(), &p.w, &p.h, &n, 3);
    if (!data) return p;
    p.rgb.assign(data, data + static_cast<size_t>(p.w) * p.h * 3);
    stbi_image_free(data);
    return p;
}

// Share of pixels in the box whose colour lies within tol of the wanted one (0..255 per channel).
double shareNear(const Picture& p, int x0, int y0, int x1, int y1, int r, int g, int b, int tol) {
    int hits = 0, all = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++all) {
            const unsigned char* c = p.at(x, y);
            if (std::abs(c[0] - r) <= tol && std::abs(c[1] - g) <= tol && std::abs(c[2] - b) <= tol) ++hits;
        }
    return all ? double(hits) / all : 0;
}

double lumaSpread(const Picture& p) {
    double sum = 0, sq = 0;
    size_t n = static_cast<size_t>(p.w) * p.h;
    for (size_t i = 0; i < n; ++i) {
        double l = 0.3 * p.rgb[3 * i] + 0.59 * p.rgb[3 * i + 1] + 0.11 * p.rgb[3 * i + 2];
        sum += l;
        sq += l * l;
    }
    double mean = sum / double(n);
    return std::sqrt(sq / double(n) - mean * mean);
}

std::string afterCover(const TempDir& dir) {
    std::filesystem::path file = dir.path / "after-cover.json";
    std::ofstream(file) << R"({"steps": [{"at": 3.5, "snapshot": "uncovered"}]})";
    return file.string();
}

TEST(CityScreenshot, ShowsTheStreetsThePlayerACarAndTheInterface) {
    if (!haveDisplay()) GTEST_SKIP() << "no display: the test run starts one with xvfb-run";
    TempDir dir;
    // The city opens under a dark cover for three seconds: the picture is taken once it has lifted.
    Picture p = shoot("--scene MiastoBeta --script '" + afterCover(dir) + "'", dir.path / "city.png");
    ASSERT_EQ(p.w, 1280);
    ASSERT_EQ(p.h, 720);
    EXPECT_GT(lumaSpread(p), 20.0) << "a flat picture: nothing drawn";
    // The follow camera keeps the player in the middle: the figure's blue shirt is there.
    EXPECT_GT(shareNear(p, 600, 290, 680, 390, 40, 100, 200, 60), 0.02);
    // The red hover car parked just ahead of the player, up the street from the crossing.
    EXPECT_GT(shareNear(p, 605, 150, 675, 255, 235, 60, 60, 45), 0.2);
    // Dark asphalt of the streets somewhere across the picture.
    EXPECT_GT(shareNear(p, 0, 0, 1280, 720, 55, 57, 63, 25), 0.05);
    // The MISSIONS button in the top left corner, orange.
    EXPECT_GT(shareNear(p, 10, 45, 145, 100, 240, 140, 40, 45), 0.5);
    // No touch controls on a desktop: the joystick's pale disc is not drawn at the bottom left.
    EXPECT_LT(shareNear(p, 100, 500, 230, 620, 225, 230, 240, 20), 0.2);
}

TEST(CityScreenshot, OnAPhoneTheTouchControlsAreDrawn) {
    if (!haveDisplay()) GTEST_SKIP() << "no display: the test run starts one with xvfb-run";
    TempDir dir;
    Picture p = shoot("--scene MiastoBeta --mobile --script '" + afterCover(dir) + "'", dir.path / "phone.png");
    ASSERT_EQ(p.w, 1280);
    // The red FIRE button of the walking layout, on the right.
    EXPECT_GT(shareNear(p, 1135, 520, 1220, 600, 210, 70, 60, 50), 0.3);
}

// A windowed run with a script that quits saves the frame on screen at the quit.
TEST(WindowedRun, AScriptThatQuitsLeavesTheLastFrameAsTheScreenshot) {
    if (!haveDisplay()) GTEST_SKIP() << "no display: the test run starts one with xvfb-run";
    TempDir dir;
    const std::filesystem::path script = dir.path / "quit.json";
    std::ofstream(script) << R"({"steps": [{"at": 0.3, "quit": true}]})";
    Picture p = shoot("--scene LevelSelector --script '" + script.string() + "'", dir.path / "quit.png");
    ASSERT_EQ(p.w, 1280);
    EXPECT_GT(lumaSpread(p), 20.0);
}

// --frames and --seconds end a windowed run by themselves (seconds of game time).
TEST(WindowedRun, FramesAndSecondsEndTheRun) {
    if (!haveDisplay()) GTEST_SKIP() << "no display: the test run starts one with xvfb-run";
    TempDir dir;
    for (const char* limit : {"--frames 12", "--seconds 0.5"}) {
        const std::filesystem::path dump = dir.path / "dump.json";
        std::string cmd = "ASAN_OPTIONS=detect_leaks=0 XDG_CONFIG_HOME='" + dir.path.string() + "' timeout 120 '" +
            std::string(MIASTO_EXE) + "' --profile :memory: --scenes '" + MIASTO_SOURCE_DIR +
            "/scenes' --scene LevelSelector " + limit + " --dump '" + dump.string() + "' > /dev/null 2>&1";
        int raw = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << cmd;
        std::ifstream in(dump);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        if (std::string(limit) == "--frames 12") {
            EXPECT_NE(text.find("\"frame\": 12,"), std::string::npos) << text.substr(0, 200);
        } else {
            const size_t at = text.find("\"time\": ");
            ASSERT_NE(at, std::string::npos);
            const double t = std::stod(text.substr(at + 8));
            EXPECT_GE(t, 0.5);
            EXPECT_LT(t, 0.5 + 0.1 + 1e-3);  // one frame at most, and frames count at most 0.1 s
        }
    }
}

}  // namespace
