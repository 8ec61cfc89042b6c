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

class Scene;

class SoundManager : public Component {
public:
    float SfxVolume = 1;  // 0..1, applied to every sound it plays
    bool SfxMuted = false;

    // Returns the id of the playing sound (0 when nothing plays).
    uint64_t PlaySound(const std::string& clip, Vec3 position, bool loop = false, float volume = 1);
    void StopLoopingSound(uint64_t id);

    // The scene's sound manager (the object tagged "SoundManager", else any), or none.
    static SoundManager* find(Scene& scene);
    // Plays through the scene's sound manager when there is one.
    static uint64_t play(Scene& scene, const std::string& clip, Vec3 position, bool loop = false, float volume = 1);
    static void stop(Scene& scene, uint64_t id);

    static void reflect(Reflector<SoundManager>& r) { r.field(FIELD(SfxVolume)).field(FIELD(SfxMuted)); }
};

}  // namespace miasto
