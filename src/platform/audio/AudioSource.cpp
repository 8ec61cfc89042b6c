#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioLog.h"
#include "platform/scene/Scene.h"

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
    e.source = handle().index | (uint64_t(handle().generation) << 32);
    log->record(std::move(e));
}

void AudioSource::awake() {
    if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::Play() {
    if (clip.empty()) return;
    m_playing = true;
    record(static_cast<int>(SoundEvent::Kind::Play), clip, volume);
}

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
