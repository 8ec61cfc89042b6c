// The pile-up: a walker, a tower of crates and a row of balls on one floor, with the script that
// walks the walker into the tower. One builder for the determinism test, its benchmark and the
// demo files under tests/scenes/determinism/ (written by scripts/pin-determinism.sh).
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace miasto::determinism {

constexpr int kPinnedCrates = 24;         // the pinned run's tower
constexpr uint64_t kPinnedSeed = 7;       // the pinned run's seed
constexpr const char* kSceneName = "Pileup";

// The scene with `crates` crates stacked four to a layer (at least one), each a little off its
// place so the tower falls the same way every time.
nlohmann::json pileupScene(int crates = kPinnedCrates);
// The walker's script: walk at the tower, turn, stop, quit at 6 s.
nlohmann::json pileupScript();

// Plays the pile-up headless as the game would (a fresh engine, the profile in memory, the scene
// written to a temporary folder) and returns the final dump.
std::string runPileup(int crates = kPinnedCrates, uint64_t seed = kPinnedSeed);

// FNV-1a over the text: the state hash of a dump.
uint64_t stateHash(const std::string& text);
std::string hex(uint64_t hash);

}  // namespace miasto::determinism
