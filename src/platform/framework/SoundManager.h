// Plays sounds that belong to no source of their own: ability sounds, landing sounds, feedback
// sounds. Sounds are placed at a world position; looping ones are stopped by the id they got.
// Without a sound manager in the scene the sounds still play, at full volume.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class AudioSource;
class Scene;

class SoundManager : public Component {
public:
    float SfxVolume = 1;  // 0..1, applied to every sound it plays
    bool SfxMuted = false;
    bool MusicOn = true;
    float MusicVolume = 1;
    bool ScenazAutami = false;  // a scene with cars: background music is never started here
    Ref<AudioSource> BackgroundMusicSource;

    // Stops the source that played before and plays this one as the background music.
    void PlayBackgroundMusic(AudioSource* source, bool loop = true);
    void StopBackgroundMusic();

    // Returns the id of the playing sound (0 when nothing plays).
    uint64_t PlaySound(const std::string& clip, Vec3 position, bool loop = false, float volume = 1);
    void StopLoopingSound(uint64_t id);

    // The scene's sound manager (the object tagged "SoundManager", else any), or none.
    static SoundManager* find(Scene& scene);
    // Plays through the scene's sound manager when there is one.
    static uint64_t play(Scene& scene, const std::string& clip, Vec3 position, bool loop = false, float volume = 1);
    static void stop(Scene& scene, uint64_t id);

    static void reflect(Reflector<SoundManager>& r);
};

}  // namespace miasto
