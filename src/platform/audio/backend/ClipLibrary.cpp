/*
 * Keeps finished clips in a name-to-pointer map that add() and alias() fill and find() reads. An
 * alias is a second entry holding the same shared clip, so it costs no samples.
 */
#include "platform/audio/backend/ClipLibrary.h"

#include "platform/audio/backend/ClipSynth.h"

namespace miasto {

void ClipLibrary::addBuiltIns() {
    for (auto make : {synth::engineLoop, synth::doorOpen, synth::doorClose, synth::click, synth::coin, synth::wrongBuzz,
                      synth::shot, synth::explosion, synth::musicLoop, synth::musicNight, synth::musicDrive})
        add(make());
    // The game's own clip names, voiced by the synthesised sounds.
    static const std::pair<const char*, const char*> gameNames[] = {
        {"wsiadanie", "door_close"},
        {"otwieranie", "door_open"},
        {"land", "click"},
        {"jump", "click"},
        {"crash", "explosion"},
        {"hit", "shot"},
        {"kasa", "coin"},
        {"pickup", "coin"},
        {"engineStart", "door_open"},
        {"engineStop", "door_close"},
    };
    // Runs after the loop above because alias() looks its target up at once and adds nothing when
    // the target is missing.
    for (const auto& [name, target] : gameNames) alias(name, target);
}

void ClipLibrary::add(AudioClip clip) {
    // Copied out first: the move empties the clip, name included.
    std::string name = clip.name;
    m_clips[name] = std::make_shared<const AudioClip>(std::move(clip));
}

bool ClipLibrary::alias(const std::string& name, const std::string& target) {
    ClipPtr clip = find(target);
    if (!clip) return false;
    // Binds to the clip as it is now, so adding a new "coin" later leaves "kasa" on the old one.
    m_clips[name] = clip;
    return true;
}

ClipLibrary::ClipPtr ClipLibrary::find(const std::string& name) const {
    auto it = m_clips.find(name);
    return it == m_clips.end() ? nullptr : it->second;
}

std::vector<std::string> ClipLibrary::names() const {
    std::vector<std::string> out;
    for (const auto& [name, clip] : m_clips) out.push_back(name);
    return out;
}

}  // namespace miasto
