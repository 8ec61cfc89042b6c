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

// Which volume of the settings a voice answers to.
enum class MixBus { Effects, Music, Engine };

struct VoiceParams {
    MixBus bus = MixBus::Effects;
    float volume = 1;  // linear gain, clamped to [0, 4]
    float pitch = 1;   // playback speed, clamped to [0, 4]; 0 holds the voice silent
    bool loop = false;
    float pan = 0;            // -1 left, +1 right (added to the spatial pan)
    bool spatial = false;     // fade and pan by position relative to the listener
    Vec3 position{};          // world position, spatial voices
    float minDistance = 1;    // full volume up to here, then falling as minDistance / d
    float maxDistance = 500;  // silent beyond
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
    void setMasterVolume(float volume);           // clamped to [0, 1]
    void setBusVolume(MixBus bus, float volume);  // clamped to [0, 1]

    // Voices are summed with headroom (many loud sounds at once stay clean), then a limiter holds
    // every sample within the ceiling: a peak above it turns the gain down at once, and the gain
    // comes back over a fifth of a second. Nothing the game plays can clip.
    static constexpr float kHeadroom = 0.5f;  // the sum's gain before the limiter (-6 dB)
    static constexpr float kCeiling = 0.89f;  // -1 dBFS
    static constexpr float kRelease = 0.2f;   // seconds for the limiter to let go
    // Each bus's level in the mix, before the player's volume: driving (the engine over the
    // effects) sits near -14 dBFS RMS with every volume full.
    static constexpr float kBusTrim[3] = {2.0f, 1.4f, 3.0f};  // effects, music, engine
    float limiterGain() const;                                // 1 while the limiter rests
    // Writes frames of interleaved stereo float samples (2 * frames values), advancing every voice.
    void mix(float* stereo, int frames);

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        VoiceParams params;
        double position = 0;  // in clip samples
        uint32_t generation = 0;
        uint64_t started = 0;  // order of starting, for voice stealing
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
    float m_bus[3] = {1, 1, 1};
    float m_limit = 1;
    uint64_t m_starts = 0;
    mutable std::mutex m_mutex;
};

}  // namespace miasto
