// Plays what the game's audio sources asked for (the AudioLog's pending sound events) on the
// mixer: each source's own clip in one voice, which Play replaces and Stop ends, and one-shots
// that overlap whatever is playing. Clip names come from the ClipLibrary; an unknown name is
// reported once and stays silent.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/audio/AudioLog.h"
#include "platform/audio/backend/ClipLibrary.h"
#include "platform/audio/backend/Mixer.h"

namespace miasto {

class SoundPlayer {
public:
    SoundPlayer(Mixer& mixer, const ClipLibrary& clips) : m_mixer(mixer), m_clips(clips) {}

    void apply(const std::vector<SoundEvent>& events);
    void apply(const SoundEvent& event);
    void stopAll();  // a scene change: every source's voice ends
    bool sourcePlaying(uint64_t source) const;

private:
    Mixer& m_mixer;
    const ClipLibrary& m_clips;
    std::unordered_map<uint64_t, VoiceHandle> m_voices;  // by source
    std::unordered_set<std::string> m_reported;
};

}  // namespace miasto
