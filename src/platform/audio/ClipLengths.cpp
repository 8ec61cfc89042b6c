/*
 * Holds one table of clip durations for the whole process, keyed by clip name; setting a name
 * again replaces its length.
 */
#include "platform/audio/ClipLengths.h"

#include <unordered_map>

#include "platform/audio/backend/ClipLibrary.h"

namespace miasto {

namespace {
// A function-local static is built on first use, so the table exists whichever caller comes first.
std::unordered_map<std::string, float>& lengths() {
    static std::unordered_map<std::string, float> l;
    return l;
}
}  // namespace

void setClipLength(const std::string& clip, float seconds) { lengths()[clip] = seconds; }

float clipLength(const std::string& clip) {
    auto it = lengths().find(clip);
    return it == lengths().end() ? 0.0f : it->second;
}

void registerBuiltInClipLengths() {
    static bool done = false;
    // Repeat calls stop here, so they neither rebuild the library nor overwrite lengths set since.
    if (done) return;
    done = true;
    ClipLibrary library;
    library.addBuiltIns();
    for (const std::string& name : library.names())
        if (auto clip = library.find(name)) setClipLength(name, clip->duration());
}

}  // namespace miasto
