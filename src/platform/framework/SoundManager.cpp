/*
 * Turns sound requests into events in the scene's audio log and keeps one AudioSource as the
 * background music. The static play and stop look up the scene's manager and go through it, so its
 * volume and mute apply; without one they record the event themselves. A start event and its stop
 * event are tied together by the id that the start returned.
 */
#include "platform/framework/SoundManager.h"

#include "platform/audio/AudioLog.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/ReflectionImpl.h"
#include "platform/scene/Scene.h"

namespace miasto {

namespace {
// Ids of these sounds live apart from the ids of sound sources (component handles).
constexpr uint64_t kManagedSound = 1ull << 63;
// Shared by all scenes and managers. It starts at 1 and is combined with the top bit, so an id
// handed out is not 0, the value for "nothing plays".
uint64_t g_nextSound = 1;

// Returns the given id, or 0 when the scene has no audio log; a later stop with that 0 is ignored.
uint64_t record(Scene& scene, SoundEvent::Kind kind, const std::string& clip, Vec3 position, bool loop, float volume,
                uint64_t id, const std::string& object) {
    AudioLog* log = scene.services().audio;
    if (!log) return 0;
    SoundEvent e;
    e.kind = kind;
    e.clip = clip;
    e.volume = volume;
    e.loop = loop;
    e.object = object;
    e.position = position;
    e.source = id;
    log->record(std::move(e));
    return id;
}

std::string label(const SoundManager* m) {
    if (!m) return "SoundManager";
    return m->gameObject().id().empty() ? m->gameObject().path() : m->gameObject().id();
}
}  // namespace

void SoundManager::reflect(Reflector<SoundManager>& r) {
    r.field(FIELD(SfxVolume))
        .field(FIELD(SfxMuted))
        .field(FIELD(MusicOn))
        .field(FIELD(MusicVolume))
        .field(FIELD(ScenazAutami))
        .field(FIELD(BackgroundMusicSource))
        .op(OP(StopBackgroundMusic));
}

void SoundManager::PlayBackgroundMusic(AudioSource* source, bool loop) {
    if (!MusicOn || !source) return;
    // Playing the same source again does not stop it first.
    if (AudioSource* before = BackgroundMusicSource.get(); before && before != source) before->Stop();
    BackgroundMusicSource = source;
    source->volume = MusicVolume;
    source->loop = loop;
    // In a scene with cars the earlier music is already stopped and the new source is remembered
    // and set up, just not started.
    if (!ScenazAutami) source->Play();
}

void SoundManager::StopBackgroundMusic() {
    if (AudioSource* s = BackgroundMusicSource.get()) s->Stop();
}

uint64_t SoundManager::PlaySound(const std::string& clip, Vec3 position, bool loop, float volume) {
    if (clip.empty()) return 0;
    // A muted sound is still recorded, at volume 0, and still gets an id. The volume is fixed
    // here: 0.5 at an SfxVolume of 0.8 gives 0.4, and later changes of the setting do not alter
    // this event.
    const float v = SfxMuted ? 0.0f : volume * SfxVolume;
    return record(scene(), loop ? SoundEvent::Kind::Play : SoundEvent::Kind::OneShot, clip, position, loop, v,
                  kManagedSound | g_nextSound++, label(this));
}

void SoundManager::StopLoopingSound(uint64_t id) {
    if (id == 0) return;
    record(scene(), SoundEvent::Kind::Stop, "", transform().position(), false, 0, id, label(this));
}

SoundManager* SoundManager::find(Scene& scene) {
    // A tagged object without the component falls through to the search by type.
    if (GameObject* o = scene.findWithTag("SoundManager"))
        if (auto* m = o->getComponent<SoundManager>()) return m;
    return scene.findObjectOfType<SoundManager>();
}

uint64_t SoundManager::play(Scene& scene, const std::string& clip, Vec3 position, bool loop, float volume) {
    if (SoundManager* m = find(scene)) return m->PlaySound(clip, position, loop, volume);
    if (clip.empty()) return 0;
    return record(scene, loop ? SoundEvent::Kind::Play : SoundEvent::Kind::OneShot, clip, position, loop, volume,
                  kManagedSound | g_nextSound++, label(nullptr));
}

void SoundManager::stop(Scene& scene, uint64_t id) {
    if (id == 0) return;
    if (SoundManager* m = find(scene)) return m->StopLoopingSound(id);
    record(scene, SoundEvent::Kind::Stop, "", Vec3{}, false, 0, id, label(nullptr));
}

}  // namespace miasto
