// The player profile: the read-modify-write helpers every component uses so that no one keeps a
// running total of its own. The keys themselves are one table for every layer, beside the store.
#pragma once

#include <cstdint>
#include <string>

#include "platform/store/ProfileKeys.h"

namespace miasto {

class SettingsStore;

namespace Profile {
// "cenyaut" + 3 gives "cenyaut3": no separator, sign or leading zeros.
std::string indexed(const std::string& prefix, int index);
int32_t get(SettingsStore& store, const std::string& key);
void set(SettingsStore& store, const std::string& key, int32_t value);
// One read-modify-write, done wide and wrapped to 32 bits.
int32_t add(SettingsStore& store, const std::string& key, int64_t delta);
// A stored list index that lies outside the list (shortened between runs) reads as 0.
int safeIndex(int32_t stored, size_t listSize);
}  // namespace Profile

}  // namespace miasto
