/*
 * Sums the active voices of a fixed pool into a stereo buffer and passes the sum through a
 * limiter. play() fills a slot and returns a handle; the setters find the slot through that handle
 * and change what the next mix() reads, and do nothing once the voice has ended. mix() also
 * retires one-shots that run out. Each public method that touches voices or levels takes m_mutex,
 * which is not recursive, so these methods must not call one another; find() and gains() take no
 * lock and rely on the caller holding it.
 */
#include "platform/audio/backend/Mixer.h"

#include <algorithm>
#include <cmath>

namespace miasto {

namespace {

// A handle packs the voice's slot and the slot's generation, so a reused slot never answers
// for a voice that has finished.
VoiceHandle makeHandle(size_t slot, uint32_t generation) { return (uint64_t(generation) << 32) | uint64_t(slot + 1); }

// The order of the last two steps matters: the far limit is raised to the near one after that has
// its floor, so the range is never inverted.
VoiceParams sanitised(VoiceParams p) {
    p.volume = std::clamp(p.volume, 0.0f, 4.0f);
    p.pitch = std::clamp(p.pitch, 0.0f, 4.0f);
    p.pan = std::clamp(p.pan, -1.0f, 1.0f);
    p.minDistance = std::max(p.minDistance, 0.01f);
    p.maxDistance = std::max(p.maxDistance, p.minDistance);
    return p;
}

}  // namespace

Mixer::Mixer(int sampleRate, int maxVoices)
    : m_sampleRate(std::max(sampleRate, 1)),
      m_voices(size_t(std::max(maxVoices, 1))) {}

// The low half of a handle is the slot plus one, which keeps 0 free to mean none. The first voice
// in slot 0 gets generation 1 and so the handle 0x100000001.
Mixer::Voice* Mixer::find(VoiceHandle handle) {
    size_t slot = size_t(handle & 0xffffffffu);
    if (slot == 0 || slot > m_voices.size()) return nullptr;
    Voice& v = m_voices[slot - 1];
    return v.active && v.generation == uint32_t(handle >> 32) ? &v : nullptr;
}

const Mixer::Voice* Mixer::find(VoiceHandle handle) const { return const_cast<Mixer*>(this)->find(handle); }

VoiceHandle Mixer::play(std::shared_ptr<const AudioClip> clip, const VoiceParams& params) {
    // mix() relies on this check: it indexes samples and wraps by their count without testing for
    // an empty clip.
    if (!clip || clip->samples.empty() || clip->sampleRate <= 0) return 0;
    std::lock_guard lock(m_mutex);
    Voice* slot = nullptr;
    for (Voice& v : m_voices)
        if (!v.active) {
            slot = &v;
            break;
        }
    // Loops are passed over, since cutting one would silence a lasting sound such as the engine.
    if (!slot) {
        for (Voice& v : m_voices)
            if (!v.params.loop && (!slot || v.started < slot->started)) slot = &v;
        if (!slot) return 0;
    }
    slot->clip = std::move(clip);
    slot->params = sanitised(params);
    slot->position = 0;
    // Makes handles to the slot's earlier voice stale, including one that was just cut off to make
    // room.
    slot->generation++;
    slot->started = ++m_starts;
    slot->active = true;
    return makeHandle(size_t(slot - m_voices.data()), slot->generation);
}

void Mixer::stop(VoiceHandle voice) {
    std::lock_guard lock(m_mutex);
    if (Voice* v = find(voice)) {
        v->active = false;
        v->clip.reset();
    }
}

void Mixer::stopAll() {
    std::lock_guard lock(m_mutex);
    for (Voice& v : m_voices) {
        v.active = false;
        v.clip.reset();
    }
}

bool Mixer::isPlaying(VoiceHandle voice) const {
    std::lock_guard lock(m_mutex);
    return find(voice) != nullptr;
}

int Mixer::playingCount() const {
    std::lock_guard lock(m_mutex);
    return int(std::count_if(m_voices.begin(), m_voices.end(), [](const Voice& v) { return v.active; }));
}

void Mixer::setVolume(VoiceHandle voice, float volume) {
    std::lock_guard lock(m_mutex);
    if (Voice* v = find(voice)) v->params.volume = std::clamp(volume, 0.0f, 4.0f);
}

void Mixer::setPitch(VoiceHandle voice, float pitch) {
    std::lock_guard lock(m_mutex);
    if (Voice* v = find(voice)) v->params.pitch = std::clamp(pitch, 0.0f, 4.0f);
}

void Mixer::setLoop(VoiceHandle voice, bool loop) {
    std::lock_guard lock(m_mutex);
    if (Voice* v = find(voice)) v->params.loop = loop;
}

void Mixer::setPosition(VoiceHandle voice, Vec3 position) {
    std::lock_guard lock(m_mutex);
    if (Voice* v = find(voice)) v->params.position = position;
}

void Mixer::setListener(Vec3 position, Quat rotation) {
    std::lock_guard lock(m_mutex);
    m_listenerPosition = position;
    m_listenerRotation = rotation;
}

void Mixer::setMasterVolume(float volume) {
    std::lock_guard lock(m_mutex);
    m_master = std::clamp(volume, 0.0f, 1.0f);
}

void Mixer::setBusVolume(MixBus bus, float volume) {
    std::lock_guard lock(m_mutex);
    m_bus[int(bus)] = std::clamp(volume, 0.0f, 1.0f);
}

float Mixer::limiterGain() const {
    std::lock_guard lock(m_mutex);
    return m_limit;
}

void Mixer::gains(const Voice& v, float& left, float& right) const {
    float gain = v.params.volume * m_master * m_bus[int(v.params.bus)] * kBusTrim[int(v.params.bus)] * kHeadroom;
    float pan = v.params.pan;
    if (v.params.spatial) {
        Vec3 offset = v.params.position - m_listenerPosition;
        float distance = offset.length();
        if (distance > v.params.maxDistance)
            gain = 0;
        else if (distance > v.params.minDistance)
            gain *= v.params.minDistance / distance;
        // At almost no distance there is no direction to pan by. The 0.8 keeps some sound in the
        // far ear: a source directly to the right with no pan of its own plays at 0.2 on the left
        // and full on the right.
        if (distance > 1e-3f) pan += 0.8f * Vec3::dot(offset / distance, m_listenerRotation * Vec3::right());
        pan = std::clamp(pan, -1.0f, 1.0f);
    }
    // Balance rather than constant power: a centred voice plays at its full volume on both sides.
    left = gain * std::min(1.0f, 1.0f - pan);
    right = gain * std::min(1.0f, 1.0f + pan);
}

void Mixer::mix(float* stereo, int frames) {
    std::fill(stereo, stereo + 2 * std::max(frames, 0), 0.0f);
    std::lock_guard lock(m_mutex);
    for (Voice& v : m_voices) {
        if (!v.active) continue;
        const std::vector<float>& s = v.clip->samples;
        const double length = double(s.size());
        // Clip samples per output frame: a 44100 Hz clip at pitch 1 on a 48000 Hz mixer moves
        // 0.91875 each time.
        const double step = double(v.params.pitch) * double(v.clip->sampleRate) / double(m_sampleRate);
        // At pitch 0 the voice keeps its slot and its place, and goes on from there once the pitch
        // rises.
        if (step <= 0) continue;
        float left = 0, right = 0;
        gains(v, left, right);
        for (int f = 0; f < frames; ++f) {
            if (v.position >= length) {
                if (!v.params.loop) {
                    v.active = false;
                    break;
                }
                // Keeps the overshoot so the loop stays in time: at length 100, position 100.4
                // becomes 0.4.
                v.position = std::fmod(v.position, length);
            }
            // Linear interpolation between neighbouring samples; a loop reads across its seam.
            size_t i = size_t(v.position);
            float frac = float(v.position - double(i));
            // A one-shot has nothing after its last sample, so it holds that value.
            size_t j = i + 1 < s.size() ? i + 1 : (v.params.loop ? 0 : i);
            float x = s[i] + (s[j] - s[i]) * frac;
            stereo[2 * f] += x * left;
            stereo[2 * f + 1] += x * right;
            v.position += step;
        }
        // A voice that reaches its end on the block's last frame is still active here and is
        // retired by the next mix().
        if (!v.active) v.clip.reset();
    }
    // The share of the way back to 1 covered per frame, about 0.0001 at 48 kHz. m_limit lives on
    // between calls, so a recovery runs smoothly across blocks.
    const float release = 1.0f - std::exp(-1.0f / (kRelease * float(m_sampleRate)));
    for (int f = 0; f < frames; ++f) {
        float& l = stereo[2 * f];
        float& r = stereo[2 * f + 1];
        const float peak = std::max(std::abs(l), std::abs(r));
        // One gain, taken from the louder side, serves both channels, so limiting does not shift
        // the stereo image. A peak of 1.78 sets it to 0.5.
        if (peak * m_limit > kCeiling)
            m_limit = kCeiling / peak;
        else
            m_limit += (1.0f - m_limit) * release;
        l *= m_limit;
        r *= m_limit;
        // The gain may have climbed a hair past what this sample allows.
        l = std::clamp(l, -kCeiling, kCeiling);
        r = std::clamp(r, -kCeiling, kCeiling);
    }
}

}  // namespace miasto
