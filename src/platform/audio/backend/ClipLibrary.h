// Clips by name. The built-in set is synthesised at start-up; scenes may refer to the same
// sound under their own names through aliases.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/backend/AudioClip.h"

namespace miasto {

class ClipLibrary {
public:
    using ClipPtr = std::shared_ptr<const AudioClip>;

    // The game's own sounds: engine, door_open, door_close, click, coin, wrong, shot,
    // explosion, music.
    void addBuiltIns();
    void add(AudioClip clip);                                        // replaces a clip of the same name
    bool alias(const std::string& name, const std::string& target);  // false when target is unknown
    ClipPtr find(const std::string& name) const;                     // null when unknown
    bool contains(const std::string& name) const { return find(name) != nullptr; }
    std::vector<std::string> names() const;  // clips and aliases, sorted

private:
    std::map<std::string, ClipPtr> m_clips;
};

}  // namespace miasto
