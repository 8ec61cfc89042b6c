// The pile-up: a walker, leaning columns of crates that topple and balls dropped onto them, with
// the script that walks the walker into the heap. One builder for the determinism test, its benchmark and the
// demo files under tests/scenes/determinism/ (written by scripts/pin-determinism.sh).
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace miasto::determinism {

constexpr int kColumnHeight = 8;     // crates in a column
constexpr int kPinnedCrates = 24;    // the pinned run's crates: three columns
constexpr uint64_t kPinnedSeed = 7;  // the pinned run's seed
constexpr const char* kSceneName = "Pileup";

// The scene with `crates` crates (at least one) in columns of kColumnHeight.
nlohmann::json pileupScene(int crates = kPinnedCrates);
// The walker's script: walk into the heap, step back, quit at 6 s (360 frames).
nlohmann::json pileupScript();

// Plays the pile-up headless as the game would (a fresh engine, the profile in memory, the scene
// written to a temporary folder) and returns the final dump.
std::string runPileup(int crates = kPinnedCrates, uint64_t seed = kPinnedSeed);

// FNV-1a over the text: the state hash of a dump.
uint64_t stateHash(const std::string& text);
std::string hex(uint64_t hash);

}  // namespace miasto::determinism
