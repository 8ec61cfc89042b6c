// A sound source on an object: the clip it plays, its volume, pitch and looping.
#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class AudioSource : public Component {
public:
    std::string clip;  // clip name from the game's sound library
    float volume = 1;  // 0..1
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;

    void Play();
    void PlayOneShot(const std::string& clipName, float volumeScale = 1);
    void Stop();
    void setPitch(float p);
    // A clip played once ends after its length (over the pitch); a looping one plays until stopped.
    bool isPlaying() const;

    void awake() override;
    void onDisable() override;
    static void reflect(Reflector<AudioSource>& r) {
        r.field(FIELD(clip))
            .field(FIELD(volume))
            .field(FIELD(pitch))
            .field(FIELD(loop))
            .field(FIELD(playOnAwake))
            .field(FIELD(mute))
            .op(OP(Play))
            .op(OP(Stop));
    }

private:
    void record(int kind, const std::string& clipName, float vol);
    bool m_playing = false;
    double m_endsAt = 0;  // game time a clip played once ends; 0: it does not end by itself
};

}  // namespace miasto
