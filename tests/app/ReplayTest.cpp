// A session played in the window with real key presses (sent to the X display, not through a
// script), recorded, then replayed headless: the replay ends in the same state.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "../app/RunCommand.h"

using json = nlohmann::json;

namespace {

class TempDir {
public:
    TempDir() {
        std::random_device rd;
        do path = std::filesystem::temp_directory_path() / ("miasto-replay-" + std::to_string(rd()));
        while (!std::filesystem::create_directory(path));
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

json readJson(const std::filesystem::path& p) {
    std::ifstream in(p);
    return json::parse(in, nullptr, false);
}

const json* object(const json& dump, const std::string& id) {
    for (const json& o : dump["objects"])
        if (o["id"] == id) return &o;
    return nullptr;
}

// The window's own lines about this machine (the window, the sound device, the renderer, the
// quality steps) have no counterpart in a headless run.
json withoutMachineLines(json dump) {
    auto strip = [](json& log) {
        json kept = json::array();
        for (const json& l : log) {
            const std::string text = l["text"];
            bool machine = false;
            for (const char* prefix : {"window: ", "audio: ", "renderer: ", "quality: ", "ui: ", "screenshot: "})
                machine |= text.rfind(prefix, 0) == 0;
            if (!machine) kept.push_back(l);
        }
        log = kept;
    };
    strip(dump["log"]);
    for (auto& [name, snap] : dump["snapshots"].items()) strip(snap["log"]);
    return dump;
}

TEST(Replay, AWindowedSessionPlayedWithRealKeysReplaysHeadlessToTheSameDump) {
    if (miasto::test::run("command -v xdotool && command -v xvfb-run").status != 0)
        GTEST_SKIP() << "xdotool and xvfb-run are needed to press keys in the game's window";
    TempDir dir;
    const std::string exe = MIASTO_EXE, scenes = std::string(MIASTO_SOURCE_DIR) + "/scenes";
    const std::filesystem::path rec = dir.path / "session.json", windowDump = dir.path / "window.json",
                                replayDump = dir.path / "replay.json", drive = dir.path / "drive.json",
                                player = dir.path / "play.sh";
    // The driving script's own steps are copied into the recording at the frames they ran.
    std::ofstream(drive)
        << R"({"profile": {"LicznikKasy": 700}, "steps": [{"frame": 0, "snapshot": "start"}, {"at": 1.0, "snapshot": "walking"}]})";
    const std::string common = "XDG_CONFIG_HOME='" + dir.path.string() + "' ASAN_OPTIONS=detect_leaks=0 '" + exe +
        "' --scenes '" + scenes + "' --scene MiastoBeta --profile :memory:";
    // The player walks up the street (W held to the end, whatever the machine's pace: the city
    // opens under a dark cover) and turns right for a moment, while the window runs 5 s of game
    // time: on a display of its own, so no other window takes the keys.
    std::ofstream(player) << common << " --seed 7 --seconds 5 --script '" << drive.string() << "' --record '"
                          << rec.string() << "' --dump '" << windowDump.string() << "' &\n"
                          << "game=$!\n"
                          << "win=$(xdotool search --sync --pid $game | head -n 1)\n"
                          << "xdotool windowfocus --sync \"$win\"\n"
                          << "xdotool keydown w; sleep 1; xdotool keydown d; sleep 0.6; xdotool keyup d\n"
                          << "wait $game\n"
                          << "xdotool keyup w\n";
    const std::string play = "xvfb-run -a -s '-screen 0 1280x720x24' bash '" + player.string() + "'";
    miasto::test::Result windowed = miasto::test::run(play);
    ASSERT_EQ(windowed.status, 0) << windowed.output;

    const json session = readJson(rec);
    ASSERT_TRUE(session.is_object()) << "the recording is a JSON script";
    EXPECT_EQ(session["seed"], 7);
    bool pressedW = false;
    for (const json& s : session["steps"]) pressedW |= s.value("key", "") == "w" && s.value("down", false);
    EXPECT_TRUE(pressedW) << "the key sent to the window is in the recording";

    miasto::test::Result replay =
        miasto::test::run(common + " --headless --script '" + rec.string() + "' --dump '" + replayDump.string() + "'");
    ASSERT_EQ(replay.status, 0) << replay.output;
    const json window = readJson(windowDump), a = withoutMachineLines(window), b = readJson(replayDump);
    bool saidWindow = false;
    for (const json& l : window["log"]) saidWindow |= l["text"].get<std::string>().rfind("window: ", 0) == 0;
    EXPECT_TRUE(saidWindow) << "the window's messages reach the dump's log too";
    ASSERT_TRUE(a.is_object() && b.is_object());
    ASSERT_TRUE(a["snapshots"].contains("start"));
    const json *startedAt = object(a["snapshots"]["start"], "player"), *endedAt = object(a, "player");
    ASSERT_TRUE(startedAt && endedAt);
    EXPECT_NE((*startedAt)["position"], (*endedAt)["position"]) << "the player walked";
    EXPECT_EQ(a["frame"], b["frame"]);
    EXPECT_EQ(a["time"], b["time"]);
    EXPECT_EQ(a["objects"], b["objects"]);
    EXPECT_EQ(a["snapshots"], b["snapshots"]);
    EXPECT_EQ(a, b);
}

}  // namespace
