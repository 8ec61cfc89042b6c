/*
 * Turns playback calls into events in the shared audio log and tracks in game time whether the
 * main clip is still running. Play(), PlayOneShot(), Stop() and setPitch() all go through
 * record(), which does nothing when there is no log; the playing state is kept either way.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioLog.h"
#include "platform/audio/ClipLengths.h"
#include "platform/scene/Scene.h"

#include <algorithm>

namespace miasto {

void AudioSource::record(int kind, const std::string& clipName, float vol) {
    AudioLog* log = services().audio;
    if (!log) return;
    SoundEvent e;
    e.kind = static_cast<SoundEvent::Kind>(kind);
    e.clip = clipName;
    e.volume = mute ? 0 : vol;
    e.pitch = pitch;
    e.loop = loop && e.kind == SoundEvent::Kind::Play;
    e.object = gameObject().id().empty() ? gameObject().path() : gameObject().id();
    e.position = transform().position();
    // The generation fills the high 32 bits and the index the low ones: index 5, generation 2
    // gives 0x200000005.
    e.source = handle().index | (uint64_t(handle().generation) << 32);
    log->record(std::move(e));
}

void AudioSource::awake() {
    if (playOnAwake && !clip.empty()) Play();
}

bool AudioSource::isPlaying() const {
    if (!m_playing) return false;
    return m_endsAt <= 0 || time().time < m_endsAt;
}

void AudioSource::Play() {
    if (clip.empty()) return;
    m_playing = true;
    float length = loop ? 0.0f : clipLength(clip);
    // A loop or an unknown length leaves 0, which isPlaying() reads as no end. The pitch floor
    // avoids dividing by zero; a 3 s clip at pitch 1.5 ends after 2 s.
    m_endsAt = length > 0 ? time().time + length / std::max(pitch, 0.01f) : 0.0;
    record(static_cast<int>(SoundEvent::Kind::Play), clip, volume);
}

// Leaves m_playing alone, so isPlaying() and Stop() follow only the clip started by Play().
void AudioSource::PlayOneShot(const std::string& clipName, float volumeScale) {
    if (clipName.empty()) return;
    record(static_cast<int>(SoundEvent::Kind::OneShot), clipName, volume * volumeScale);
}

void AudioSource::Stop() {
    if (!m_playing) return;
    m_playing = false;
    record(static_cast<int>(SoundEvent::Kind::Stop), clip, 0);
}

void AudioSource::setPitch(float p) {
    if (p == pitch) return;
    pitch = p;
    if (m_playing) record(static_cast<int>(SoundEvent::Kind::Pitch), clip, volume);
}

void AudioSource::onDisable() { Stop(); }

}  // namespace miasto
