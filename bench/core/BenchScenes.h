// Seeded scene files for the core benchmarks, written to the temp folder and removed at exit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace miasto::bench {

// The type (0 .. types-1) of each of n components: in turn, or shuffled with a fixed seed.
std::vector<int> typeOrder(int n, int types, bool shuffled);
// One object per entry, each with one BenchTick component of that type.
std::string tickSceneJson(const std::vector<int>& types);
// n objects as roots of 9 children each: transforms, a mover on every object, a link to other
// objects on every second one, a tag or a layer here and there; indented one space a level as the
// city generator writes its files, or compact.
std::string citySceneJson(int n, uint32_t seed, bool indented);

// Writes text to a fresh file in the temp folder; the file goes when the program ends.
std::string writeTempFile(const std::string& name, const std::string& text);
void removeTempFiles();

}  // namespace miasto::bench
