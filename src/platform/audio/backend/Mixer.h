// A small software mixer: voices playing clips at their own volume, pitch and pan, looping
// or once, optionally placed in the world and faded with distance from the listener. It mixes
// into a caller's buffer, so it runs with a sound device, or with none (tests, headless).
// Thread-safe: the device's thread mixes while the game thread starts and stops voices.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/backend/AudioClip.h"
#include "platform/core/Math.h"

namespace miasto {

using VoiceHandle = uint64_t;  // 0 is none; a finished or stopped voice's handle reads as stopped

struct VoiceParams {
    float volume = 1;             // linear gain, clamped to [0, 4]
    float pitch = 1;              // playback speed, clamped to [0, 4]; 0 holds the voice silent
    bool loop = false;
    float pan = 0;                // -1 left, +1 right (added to the spatial pan)
    bool spatial = false;         // fade and pan by position relative to the listener
    Vec3 position{};              // world position, spatial voices
    float minDistance = 1;        // full volume up to here, then falling as minDistance / d
    float maxDistance = 500;      // silent beyond
};

class Mixer {
public:
    explicit Mixer(int sampleRate = 48000, int maxVoices = 32);

    int sampleRate() const { return m_sampleRate; }

    // Starts a voice; when all voices are busy the oldest one-shot gives way. 0 when the clip is
    // empty or every voice is a loop.
    VoiceHandle play(std::shared_ptr<const AudioClip> clip, const VoiceParams& params = {});
    void stop(VoiceHandle voice);
    void stopAll();
    bool isPlaying(VoiceHandle voice) const;
    int playingCount() const;

    void setVolume(VoiceHandle voice, float volume);
    void setPitch(VoiceHandle voice, float pitch);
    void setLoop(VoiceHandle voice, bool loop);
    void setPosition(VoiceHandle voice, Vec3 position);
    void setListener(Vec3 position, Quat rotation);
    void setMasterVolume(float volume);  // clamped to [0, 1]

    // Writes frames of interleaved stereo float samples (2 * frames values), advancing every voice.
    void mix(float* stereo, int frames);

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        VoiceParams params;
        double position = 0;     // in clip samples
        uint32_t generation = 0;
        uint64_t started = 0;    // order of starting, for voice stealing
        bool active = false;
    };

    Voice* find(VoiceHandle voice);
    const Voice* find(VoiceHandle voice) const;
    void gains(const Voice& v, float& left, float& right) const;

    int m_sampleRate;
    std::vector<Voice> m_voices;
    Vec3 m_listenerPosition;
    Quat m_listenerRotation;
    float m_master = 1;
    uint64_t m_starts = 0;
    mutable std::mutex m_mutex;
};

}  // namespace miasto
