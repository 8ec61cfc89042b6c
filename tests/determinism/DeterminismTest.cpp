// The pile-up played headless gives the pinned state hash, in every build. When the game's
// behaviour changes on purpose, scripts/pin-determinism.sh writes the new hash and demo files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "determinism/PileupScene.h"

namespace miasto::test {
namespace {

using json = nlohmann::json;
namespace det = miasto::determinism;

const std::string kFolder = std::string(MIASTO_TEST_DATA) + "/scenes/determinism/";

bool pinning() { return std::getenv("MIASTO_PIN_DETERMINISM") != nullptr; }

std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeText(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
}

TEST(Determinism, ThePileUpGivesThePinnedStateHash) {
    const std::string dump = det::runPileup();
    const json state = json::parse(dump);
    EXPECT_EQ(state["frame"], 360) << "the script quits at 6 s";
    // Every column toppled: no top crate is still up where it was stacked.
    int standing = 0;
    for (const json& o : state["objects"])
        for (int top = det::kColumnHeight - 1; top < det::kPinnedCrates; top += det::kColumnHeight)
            if (o["id"] == "crate" + std::to_string(top)) standing += o["position"][1].get<double>() > 5.0;
    EXPECT_EQ(standing, 0) << "a column of crates did not come down";
    const std::string hash = det::hex(det::stateHash(dump));
    if (pinning()) {
        writeText(kFolder + "pinned-hash.txt", hash + "\n");
        GTEST_SKIP() << "pinned " << hash;
    }
    std::string pinned = readText(kFolder + "pinned-hash.txt");
    pinned = pinned.substr(0, pinned.find_first_of("\r\n"));
    EXPECT_EQ(hash, pinned) << "the pile-up's state after 360 frames changed; if on purpose, run "
                               "scripts/pin-determinism.sh BUILD and commit what it writes";
}

TEST(Determinism, TwoRunsAgreeToTheByteAndMoreCratesChangeTheState) {
    const std::string first = det::runPileup(), second = det::runPileup();
    EXPECT_EQ(first, second);
    EXPECT_NE(det::stateHash(first), det::stateHash(det::runPileup(det::kPinnedCrates + 4)));
}

// The demo files a player can run with the game are the builder's scene and script.
TEST(Determinism, TheDemoFilesAreTheBuildersSceneAndScript) {
    const std::string scene = det::pileupScene().dump(1) + "\n", script = det::pileupScript().dump(1) + "\n";
    if (pinning()) {
        writeText(kFolder + "Pileup.json", scene);
        writeText(kFolder + "pileup-demo.json", script);
        GTEST_SKIP() << "wrote the demo files";
    }
    EXPECT_EQ(readText(kFolder + "Pileup.json"), scene) << "run scripts/pin-determinism.sh BUILD";
    EXPECT_EQ(readText(kFolder + "pileup-demo.json"), script) << "run scripts/pin-determinism.sh BUILD";
}

}  // namespace
}  // namespace miasto::test
