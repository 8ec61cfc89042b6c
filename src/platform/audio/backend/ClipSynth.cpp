/*
 * Computes each sound sample by sample from sines, square waves, decays and filtered noise. A
 * generator takes a silent buffer from makeClip(), fills it with t as the time in seconds, and
 * ends with normalise(), so the factors inside it set only the balance between its parts, not the
 * final level. The music tracks share musicTrack(), which adds overlapping notes into one buffer
 * and wraps them round its end. Noise and LowPass carry state from sample to sample, so adding,
 * dropping or reordering next() calls changes the sound.
 */
#include "platform/audio/backend/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace miasto::synth {

namespace {

constexpr float kTau = 6.28318530718f;
constexpr float kRate = float(kSampleRate);

// A small fixed-seed generator: white noise that is the same on every run.
class Noise {
public:
    // A zero state would stay zero through every shift and xor, so a zero seed becomes 1.
    explicit Noise(uint32_t seed) : m_state(seed ? seed : 1) {}
    float next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        // Dividing by 2^31 maps the 32-bit state onto 0 to 2, and the subtraction centres it on
        // zero.
        return float(m_state) / 2147483648.0f - 1.0f;
    }

private:
    uint32_t m_state;
};

// One-pole low-pass: darkens noise into rumble.
class LowPass {
public:
    // The share of the gap to the input that the output closes on each sample: about 0.03 for 220
    // Hz, about 0.23 for 1800 Hz. A lower cutoff follows more slowly and comes out quieter, hence
    // the gains applied after filtering.
    explicit LowPass(float cutoffHz) : m_k(1.0f - std::exp(-kTau * cutoffHz / kRate)) {}
    float operator()(float x) { return m_y += m_k * (x - m_y); }

private:
    float m_k, m_y = 0;
};

AudioClip makeClip(const char* name, float seconds, bool seamless = false) {
    AudioClip clip;
    clip.name = name;
    clip.sampleRate = kSampleRate;
    clip.samples.assign(size_t(seconds * kRate), 0.0f);
    clip.seamless = seamless;
    return clip;
}

void normalise(AudioClip& clip, float peak = 0.9f) {
    float top = 0;
    for (float s : clip.samples) top = std::max(top, std::abs(s));
    // A silent clip is left as it is, which avoids dividing by zero.
    if (top > 0)
        for (float& s : clip.samples) s *= peak / top;
}

// A soft start over a few milliseconds so a sound never begins with a click.
float attack(float t, float seconds = 0.004f) { return std::min(1.0f, t / seconds); }

float square(float phase) { return std::sin(phase) >= 0 ? 1.0f : -1.0f; }

// A decaying note added into a looping buffer; the tail wraps to the start, so the loop is seamless.
void addNote(std::vector<float>& buffer, float start, float length, float hz, float gain, float decay,
             float (*wave)(float)) {
    // The buffer must not be empty, since its size is the divisor of the wrap below.
    const size_t n = buffer.size();
    const size_t first = size_t(start * kRate);
    const size_t count = size_t(length * kRate);
    for (size_t i = 0; i < count; ++i) {
        float t = float(i) / kRate;
        // Three factors: the soft start, the decay, and a straight fade over the last 10 ms that
        // brings the note to zero however much of the decay is left.
        float env = attack(t) * std::exp(-t / decay) * std::min(1.0f, (length - t) / 0.01f);
        // Adds rather than assigns, so notes can overlap. In the 8-second track the last arpeggio
        // note starts at 7.875 s and lasts 0.25 s, so its final 0.125 s lands at the start of the
        // buffer.
        buffer[(first + i) % n] += gain * env * wave(kTau * hz * t);
    }
}

float sine(float phase) { return std::sin(phase); }
float pulse(float phase) { return 0.6f * square(phase) + 0.4f * std::sin(phase); }

// Twelve steps double the frequency from note 69 at 440 Hz: note 57 gives 220 Hz and note 33 gives
// 55 Hz.
float midiHz(int note) { return 440.0f * std::pow(2.0f, float(note - 69) / 12.0f); }

}  // namespace

AudioClip engineLoop() {
    // Every partial completes a whole number of cycles in the one-second loop.
    AudioClip clip = makeClip("engine", 1.0f, true);
    for (size_t i = 0; i < clip.samples.size(); ++i) {
        float t = float(i) / kRate;
        float s = 0;
        // Harmonics of 55 Hz, each weaker in proportion to its number. The 0.7 offsets stop them
        // all crossing zero at the same moment.
        for (int h = 1; h <= 8; ++h) s += std::sin(kTau * 55.0f * float(h) * t + float(h) * 0.7f) / float(h);
        float firing = 0.5f + 0.5f * std::sin(kTau * 27.0f * t);  // cylinder pulses
        float wobble = 1.0f + 0.15f * std::sin(kTau * 3.0f * t);
        // The squared pulse narrows the peaks and moves the level between 0.55 and 1. Keep 55, 27
        // and 3 whole numbers: a rate of 27.5 would end the second half a cycle out and make the
        // seam audible.
        clip.samples[i] = s * (0.55f + 0.45f * firing * firing) * wobble;
    }
    normalise(clip, 0.7f);
    return clip;
}

AudioClip doorOpen() {
    AudioClip clip = makeClip("door_open", 0.6f);
    Noise noise(11);
    LowPass tone(1800);
    float phase = 0;
    for (size_t i = 0; i < clip.samples.size(); ++i) {
        float t = float(i) / kRate;
        float latch = t < 0.03f ? tone(noise.next()) * std::exp(-t / 0.006f) * 3.0f : 0.0f;
        // The creak: a buzzy sweep with a little stick-slip in it.
        float hz = 260.0f + 260.0f * (t / 0.6f) + 25.0f * std::sin(kTau * 9.0f * t);
        // The pitch changes all the time, so the phase is summed step by step. Multiplying the
        // current hz by t would bend the sweep away from the intended pitch.
        phase += kTau * hz / kRate;
        float saw = std::fmod(phase / kTau, 1.0f) * 2.0f - 1.0f;
        // Half a sine spread over the remaining 0.55 s, so the creak swells from zero at 0.05 s
        // and is back at zero when the clip ends.
        float creak = t > 0.05f ? saw * 0.35f * std::sin(0.5f * kTau * (t - 0.05f) / 0.55f) : 0.0f;
        clip.samples[i] = latch + creak;
    }
    normalise(clip);
    return clip;
}

AudioClip doorClose() {
    AudioClip clip = makeClip("door_close", 0.45f);
    Noise noise(23);
    LowPass rumble(400);
    for (size_t i = 0; i < clip.samples.size(); ++i) {
        float t = float(i) / kRate;
        // With t inside the bracket as well, the pitch heard falls twice as fast as the factor
        // suggests: 90 - 80t, so 82 Hz at 0.1 s.
        float thud = std::sin(kTau * (90.0f - 40.0f * t) * t) * std::exp(-t / 0.07f);
        float knock = rumble(noise.next()) * std::exp(-t / 0.03f) * 2.5f;
        clip.samples[i] = attack(t, 0.002f) * (thud + knock);
    }
    normalise(clip);
    return clip;
}

AudioClip click() {
    AudioClip clip = makeClip("click", 0.05f);
    Noise noise(5);
    for (size_t i = 0; i < clip.samples.size(); ++i) {
        float t = float(i) / kRate;
        clip.samples[i] =
            attack(t, 0.0005f) * std::exp(-t / 0.008f) * (std::sin(kTau * 2200.0f * t) + 0.3f * noise.next());
    }
    normalise(clip, 0.7f);
    return clip;
}

AudioClip coin() {
    AudioClip clip = makeClip("coin", 0.4f);
    for (size_t i = 0; i < clip.samples.size(); ++i) {
        float t = float(i) / kRate;
        float hz = t < 0.07f ? midiHz(83) : midiHz(88);  // B5 then E6
        // Time since the current note began. It restarts the attack and decay at 0.07 s, so the
        // jump in pitch happens at zero level.
        float local = t < 0.07f ? t : t - 0.07f;
        clip.samples[i] = attack(local, 0.002f) * pulse(kTau * hz * t) * std::exp(-local / (t < 0.07f ? 0.2f : 0.1f));
    }
    normalise(clip, 0.6f);
    return clip;
}

AudioClip wrongBuzz() {
    AudioClip clip = makeClip("wrong", 0.45f);
    for (size_t i = 0; i < clip.samples.size(); ++i) {
        float t = float(i) / kRate;
        bool on = t < 0.18f || (t > 0.24f && t < 0.42f);
        float local = t < 0.2f ? t : t - 0.24f;
        // Each buzz lasts 0.18 s, with a 5 ms rise and a 10 ms fall. The second starts at 0.24 s,
        // where local is zero again; in the gap the gate is shut.
        float gate = on ? attack(local, 0.005f) * std::min(1.0f, (0.18f - local) / 0.01f) : 0.0f;
        // Two squares 7 Hz apart drift in and out of step seven times a second, which gives the
        // rough beating.
        clip.samples[i] = gate * 0.5f * (square(kTau * 110.0f * t) + square(kTau * 117.0f * t));
    }
    normalise(clip, 0.6f);
    return clip;
}

AudioClip shot() {
    AudioClip clip = makeClip("shot", 0.3f);
    Noise noise(77);
    LowPass body(2500);
    for (size_t i = 0; i < clip.samples.size(); ++i) {
        float t = float(i) / kRate;
        // The crack and the boom each draw their own noise value, so two are used per sample and
        // the order of these two lines matters.
        float crack = noise.next() * std::exp(-t / 0.012f);
        float boom = body(noise.next()) * std::exp(-t / 0.06f) * 2.0f;
        float thump = std::sin(kTau * (120.0f - 200.0f * t) * t) * std::exp(-t / 0.05f);
        clip.samples[i] = attack(t, 0.0008f) * (crack + boom + thump);
    }
    normalise(clip);
    return clip;
}

AudioClip explosion() {
    AudioClip clip = makeClip("explosion", 1.6f);
    Noise noise(101);
    LowPass low(220), mid(900);
    for (size_t i = 0; i < clip.samples.size(); ++i) {
        float t = float(i) / kRate;
        // One draw feeds both filters, so the rumble and the blast are two shadings of the same
        // noise.
        float n = noise.next();
        float rumble = low(n) * 4.0f * std::exp(-t / 0.5f);
        float blast = mid(n) * 1.5f * std::exp(-t / 0.12f);
        float sub = std::sin(kTau * (60.0f - 20.0f * t) * t) * std::exp(-t / 0.35f);
        // The rumble's decay is still at about 4% after 1.6 s, so the last 50 ms fade to zero to
        // avoid a cut-off tail.
        clip.samples[i] = attack(t, 0.003f) * (rumble + blast + sub) * std::min(1.0f, (1.6f - t) / 0.05f);
    }
    normalise(clip);
    return clip;
}

namespace {
// Four bars of four at the given beat: bass on the roots, kick, off-beat hat, an arpeggio.
AudioClip musicTrack(const char* name, float beat, const int (&roots)[4]);
}  // namespace

AudioClip musicLoop() {
    // 120 beats a minute, four bars of four: a minor progression under a bouncing arpeggio.
    static const int roots[4] = {57, 53, 48, 55};  // A, F, C, G
    return musicTrack("music", 0.5f, roots);
}

AudioClip musicNight() {
    static const int roots[4] = {50, 53, 48, 45};  // D, F, C, A, slower
    return musicTrack("music_night", 0.6f, roots);
}

AudioClip musicDrive() {
    static const int roots[4] = {52, 48, 55, 50};  // E, C, G, D, faster
    return musicTrack("music_drive", 0.4f, roots);
}

namespace {
AudioClip musicTrack(const char* name, float beat, const int (&roots)[4]) {
    // Sixteen beats: 8 s at a beat of 0.5, 9.6 s at 0.6 and 6.4 s at 0.4.
    AudioClip clip = makeClip(name, 16 * beat, true);
    std::vector<float>& b = clip.samples;
    // Semitones above each bar's root: a minor triad in the first bar, major in the other three.
    // New roots passed in have to suit that pattern.
    const int chord[4][3] = {{0, 3, 7}, {0, 4, 7}, {0, 4, 7}, {0, 4, 7}};
    Noise noise(3);
    for (int bar = 0; bar < 4; ++bar) {
        for (int q = 0; q < 4; ++q) {
            float t0 = float(bar * 4 + q) * beat;
            // Kick on every beat.
            const size_t first = size_t(t0 * kRate);
            for (size_t i = 0; i < size_t(0.25f * kRate); ++i) {
                float t = float(i) / kRate;
                // The bracket starts at 155 and sinks towards 45 within a few hundredths of a
                // second, which gives the kick its knock.
                b[(first + i) % b.size()] +=
                    0.9f * std::sin(kTau * (110.0f * std::exp(-t / 0.04f) + 45.0f) * t) * std::exp(-t / 0.12f);
            }
            // Hat on the off-beat.
            const size_t hat = size_t((t0 + beat * 0.5f) * kRate);
            for (size_t i = 0; i < size_t(0.05f * kRate); ++i) {
                float t = float(i) / kRate;
                b[(hat + i) % b.size()] += 0.18f * noise.next() * std::exp(-t / 0.012f);
            }
            // Two octaves below the root: 57 becomes 33, or 55 Hz.
            addNote(b, t0, beat * 0.9f, midiHz(roots[bar] - 24), 0.45f, 0.4f, pulse);
            for (int s = 0; s < 4; ++s) {  // sixteenth-note arpeggio
                // The chord tone moves on with both beat and step, and the fourth step jumps an
                // octave. In bar 0 with q = 1 and s = 3, the index is 1, so the note is 57 + 12 +
                // 3 + 12 = 84.
                int note = roots[bar] + 12 + chord[bar][(q + s) % 3] + (s == 3 ? 12 : 0);
                addNote(b, t0 + float(s) * beat * 0.25f, beat * 0.5f, midiHz(note), 0.16f, 0.09f, sine);
            }
        }
    }
    normalise(clip, 0.8f);
    return clip;
}
}  // namespace

}  // namespace miasto::synth
