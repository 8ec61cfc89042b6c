/*
 * Turns sound events into mixer calls and remembers, per source, the handle of its latest Play.
 * Stop and Pitch act through that handle and need no clip, so they are dealt with before the clip
 * lookup. One-shots are not remembered, so a later Stop or Pitch does not reach them.
 */
#include "platform/audio/backend/SoundPlayer.h"
#include "platform/core/Log.h"

#include <fmt/format.h>

namespace miasto {

void SoundPlayer::apply(const std::vector<SoundEvent>& events) {
    for (const SoundEvent& e : events) apply(e);
}

void SoundPlayer::apply(const SoundEvent& e) {
    auto voice = m_voices.find(e.source);
    switch (e.kind) {
        case SoundEvent::Kind::Stop:
            if (voice != m_voices.end()) {
                m_mixer.stop(voice->second);
                m_voices.erase(voice);
            }
            return;
        case SoundEvent::Kind::Pitch:
            if (voice != m_voices.end()) m_mixer.setPitch(voice->second, e.pitch);
            return;
        case SoundEvent::Kind::Play:
        case SoundEvent::Kind::OneShot: break;
    }
    auto clip = m_clips.find(e.clip);
    if (!clip) {
        // insert() reports true only for a name not seen before, which limits the warning to one
        // per name.
        if (m_reported.insert(e.clip).second)
            logging::warning(fmt::format("audio: no clip named '{}' (from {})", e.clip, e.object));
        return;
    }
    VoiceParams params;
    params.bus = clip->name == "music" ? MixBus::Music : clip->name == "engine" ? MixBus::Engine : MixBus::Effects;
    params.volume = e.volume;
    params.pitch = e.pitch;
    if (e.kind == SoundEvent::Kind::OneShot) {
        m_mixer.play(clip, params);
        return;
    }
    params.loop = e.loop;
    // Stopping first also frees a slot that the new voice can use.
    if (voice != m_voices.end()) m_mixer.stop(voice->second);  // Play starts the source's clip over
    // A refused play stores 0, which reads as not playing and goes in the next clear-out.
    m_voices[e.source] = m_mixer.play(clip, params);
    // Forget sources whose clip has ended, so a long game with many short-lived sources stays small.
    if (m_voices.size() > 256)
        for (auto it = m_voices.begin(); it != m_voices.end();)
            it = m_mixer.isPlaying(it->second) ? std::next(it) : m_voices.erase(it);
}

void SoundPlayer::stopAll() {
    m_mixer.stopAll();
    m_voices.clear();
}

bool SoundPlayer::sourcePlaying(uint64_t source) const {
    auto it = m_voices.find(source);
    return it != m_voices.end() && m_mixer.isPlaying(it->second);
}

}  // namespace miasto
