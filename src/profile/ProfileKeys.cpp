/*
 * Thin wrappers over the settings store, with the arithmetic and the index check kept in one
 * place.
 */
#include "profile/ProfileKeys.h"

#include "platform/core/Math.h"
#include "platform/store/SettingsStore.h"

namespace miasto::Profile {

std::string indexed(const std::string& prefix, int index) { return prefix + std::to_string(index); }
int32_t get(SettingsStore& store, const std::string& key) { return store.getInt(key); }
void set(SettingsStore& store, const std::string& key, int32_t value) { store.setInt(key, value); }

int32_t add(SettingsStore& store, const std::string& key, int64_t delta) {
    int32_t v = mathf::wrapAdd(store.getInt(key), delta);
    store.setInt(key, v);
    return v;
}

int safeIndex(int32_t stored, size_t listSize) {
    // With a list of 4, a stored 3 stays 3, while 4 and -1 give 0. An empty list gives 0 too, so
    // test for emptiness before indexing.
    return stored >= 0 && static_cast<size_t>(stored) < listSize ? stored : 0;
}

}  // namespace miasto::Profile
