// The sound back end without a sound card: clips are mixed into a buffer by hand.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "platform/audio/backend/AudioDevice.h"
#include "platform/audio/backend/ClipLibrary.h"
#include "platform/audio/backend/Mixer.h"
#include "platform/audio/backend/SoundPlayer.h"

using namespace miasto;

namespace {

// The output rate of the mixers here. The test tones use other rates, so every tone played is also
// resampled.
constexpr int kRate = 48000;

// What one stretch of mixing sounded like. A sine's RMS is its amplitude divided by the square
// root of 2, so a tone of amplitude 0.5 measures about 0.354 before any gain.
struct Levels {
    float left = 0, right = 0;  // RMS per channel
    float peak = 0;
};

// Mixes into an interleaved stereo buffer, left first, and measures it. Each call also moves the
// voices forward by that time, so tests call it just to let time pass and drop the result. 0.05 s
// is 2400 frames, or 4800 floats.
Levels mixFor(Mixer& mixer, float seconds) {
    const int frames = int(seconds * float(kRate));
    std::vector<float> buffer(size_t(frames) * 2);
    mixer.mix(buffer.data(), frames);
    double l = 0, r = 0;
    Levels out;
    for (int f = 0; f < frames; ++f) {
        l += double(buffer[size_t(2 * f)]) * buffer[size_t(2 * f)];
        r += double(buffer[size_t(2 * f + 1)]) * buffer[size_t(2 * f + 1)];
        out.peak = std::max({out.peak, std::abs(buffer[size_t(2 * f)]), std::abs(buffer[size_t(2 * f + 1)])});
    }
    // The max keeps a stretch too short for one frame from dividing by zero; it measures as
    // silence.
    out.left = float(std::sqrt(l / std::max(frames, 1)));
    out.right = float(std::sqrt(r / std::max(frames, 1)));
    return out;
}

// A sine of amplitude 0.5. At 440 Hz, 0.1 s holds exactly 44 periods, so the looped tones here
// join end to start without a break, which the level checks on loops rely on.
std::shared_ptr<const AudioClip> tone(float seconds, float hz = 440, int rate = 44100) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "tone";
    clip->sampleRate = rate;
    clip->samples.resize(size_t(seconds * float(rate)));
    for (size_t i = 0; i < clip->samples.size(); ++i)
        clip->samples[i] = 0.5f * std::sin(6.2831853f * hz * float(i) / float(rate));
    return clip;
}

class ClipLibraryTest : public ::testing::Test {
protected:
    // The framework makes a new fixture for each test, so an alias added in one test is not seen
    // by another.
    void SetUp() override { library.addBuiltIns(); }
    ClipLibrary library;
};

TEST_F(ClipLibraryTest, HoldsEveryBuiltInSoundAsAudibleUnclippedSamples) {
    for (const char* name :
         {"engine", "door_open", "door_close", "click", "coin", "wrong", "shot", "explosion", "music"}) {
        auto clip = library.find(name);
        // An assertion that ends the test, because the lines below read through the pointer.
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->name, name);
        EXPECT_GT(clip->duration(), 0.02f) << name;
        float peak = 0;
        double energy = 0;
        for (float s : clip->samples) {
            peak = std::max(peak, std::abs(s));
            energy += double(s) * s;
        }
        EXPECT_LE(peak, 1.0f) << name;
        // The RMS catches a clip that is a single spike in silence, which the peak alone would let
        // through.
        EXPECT_GT(std::sqrt(energy / double(clip->samples.size())), 0.02) << name << " is nearly silent";
    }
    EXPECT_EQ(library.find("no such sound"), nullptr);
}

TEST_F(ClipLibraryTest, LoopsRunOnWithoutAClick) {
    for (const char* name : {"engine", "music"}) {
        auto clip = library.find(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_TRUE(clip->seamless) << name;
        // The jump from the last sample to the first is no bigger than an ordinary step.
        float biggestStep = 0;
        for (size_t i = 1; i < clip->samples.size(); ++i)
            biggestStep = std::max(biggestStep, std::abs(clip->samples[i] - clip->samples[i - 1]));
        EXPECT_LE(std::abs(clip->samples.front() - clip->samples.back()), biggestStep) << name;
    }
}

// The samples are compared exactly, so a generator must not depend on the clock, on an unseeded
// random source or on which library it fills.
TEST_F(ClipLibraryTest, GeneratesTheSameSamplesEveryTime) {
    ClipLibrary again;
    again.addBuiltIns();
    for (const std::string& name : library.names())
        EXPECT_EQ(library.find(name)->samples, again.find(name)->samples) << name;
}

TEST_F(ClipLibraryTest, AliasesShareTheirTargetsClip) {
    EXPECT_TRUE(library.alias("wsiadanie", "door_open"));
    // Compares the pointers, not the samples: an alias leads to the same clip object and costs no
    // second copy.
    EXPECT_EQ(library.find("wsiadanie"), library.find("door_open"));
    // An alias to an unknown clip is refused and must leave no name behind, or contains would
    // promise a sound that find cannot give.
    EXPECT_FALSE(library.alias("ghost", "no such sound"));
    EXPECT_FALSE(library.contains("ghost"));
}

TEST(Mixer, PlaysAClipUntilItIsStopped) {
    Mixer mixer(kRate);
    EXPECT_LT(mixFor(mixer, 0.05f).peak, 1e-6f);
    VoiceHandle voice = mixer.play(tone(1.0f), {.volume = 1, .loop = true});
    // A handle of 0 means that nothing was started.
    ASSERT_NE(voice, 0u);
    Levels playing = mixFor(mixer, 0.1f);
    // The tone's RMS of about 0.354 after the headroom and the trim of bus 0, the bus of a voice
    // that names none.
    EXPECT_NEAR(playing.left, Mixer::kHeadroom * Mixer::kBusTrim[0] * 0.5f / std::sqrt(2.0f), 0.02f);
    EXPECT_NEAR(playing.right, playing.left, 1e-4f);
    EXPECT_TRUE(mixer.isPlaying(voice));
    mixer.stop(voice);
    EXPECT_FALSE(mixer.isPlaying(voice));
    // Exactly zero, not just quiet: a stopped voice is cut at once and leaves no tail in the next
    // buffer.
    EXPECT_EQ(mixFor(mixer, 0.05f).peak, 0.0f);
}

TEST(Mixer, OneShotsEndByThemselvesAndLoopsGoOn) {
    Mixer mixer(kRate);
    VoiceHandle once = mixer.play(tone(0.1f));
    VoiceHandle looped = mixer.play(tone(0.1f), {.loop = true});
    mixFor(mixer, 0.09f);
    EXPECT_TRUE(mixer.isPlaying(once));
    // Together with the 0.09 s before, this makes 0.11 s, just past the end of the 0.1 s clip.
    mixFor(mixer, 0.02f);
    EXPECT_FALSE(mixer.isPlaying(once));
    EXPECT_TRUE(mixer.isPlaying(looped));
    EXPECT_GT(mixFor(mixer, 0.5f).left, 0.3f * Mixer::kHeadroom * Mixer::kBusTrim[0]);  // the loop wraps with no gap
}

// A clip lasts its length divided by the pitch, so 0.2 s becomes 0.2, 0.1 and 0.4 s. Each case
// looks 0.01 s before and after that end. The clip's 22050 Hz against the 48000 Hz output also
// shows that the sample rate is taken into account.
TEST(Mixer, PitchChangesHowLongAClipLasts) {
    struct Case {
        float pitch;
        float endsBy;
        float stillPlayingAt;
    };
    for (Case c : {Case{1, 0.21f, 0.19f}, Case{2, 0.11f, 0.09f}, Case{0.5f, 0.41f, 0.39f}}) {
        Mixer mixer(kRate);
        VoiceHandle v = mixer.play(tone(0.2f, 440, 22050), {.pitch = c.pitch});
        mixFor(mixer, c.stillPlayingAt);
        EXPECT_TRUE(mixer.isPlaying(v)) << "pitch " << c.pitch;
        // Only the remaining 0.02 s, since the mixer has already moved on to stillPlayingAt.
        mixFor(mixer, c.endsBy - c.stillPlayingAt);
        EXPECT_FALSE(mixer.isPlaying(v)) << "pitch " << c.pitch;
    }
}

TEST(Mixer, FadesAndPansVoicesPlacedInTheWorld) {
    Mixer mixer(kRate);
    // With the listener at the origin and unturned, positive x is on the right and positive z
    // straight ahead.
    mixer.setListener({0, 0, 0}, Quat::identity());
    struct Case {
        Vec3 position;
        float expectedGain;
        const char* side;
    };
    const Case cases[] = {
        {{0, 0, 1}, 1.0f, "centre"},   // inside the minimum distance: full volume
        {{0, 0, 4}, 0.25f, "centre"},  // falls as minDistance / distance
        {{3, 0, 0}, 1.0f / 3, "right"}, {{-3, 0, 0}, 1.0f / 3, "left"},
        {{0, 0, 600}, 0.0f, "centre"},  // past the maximum distance
    };
    const float full =
        Mixer::kHeadroom * Mixer::kBusTrim[0] * 0.5f / std::sqrt(2.0f);  // the tone's RMS through the headroom
    for (const Case& c : cases) {
        // Without this the loops of earlier cases would still sound and add to the level measured.
        mixer.stopAll();
        mixer.play(tone(1.0f), {.loop = true, .spatial = true, .position = c.position});
        Levels l = mixFor(mixer, 0.1f);
        // The louder channel is the one to compare, because a voice at the side keeps its distance
        // gain there: 3 units away gives 1/3 on that side and much less on the other.
        EXPECT_NEAR(std::max(l.left, l.right), full * c.expectedGain, 0.02f) << c.position.x << "," << c.position.z;
        const std::string side = c.side;
        if (side == "right") {
            EXPECT_GT(l.right, l.left * 3);
        } else if (side == "left") {
            EXPECT_GT(l.left, l.right * 3);
        } else {
            EXPECT_NEAR(l.left, l.right, 1e-4f);
        }
    }
}

TEST(Mixer, AStaleHandleNeverAnswersForTheVoiceThatReusedItsSlot) {
    // One slot only, so the second voice has to take the place of the first. Its handle must
    // therefore carry more than the slot's number.
    Mixer mixer(kRate, 1);
    VoiceHandle first = mixer.play(tone(0.01f));
    mixFor(mixer, 0.02f);
    VoiceHandle second = mixer.play(tone(1.0f));
    ASSERT_NE(second, 0u);
    EXPECT_NE(first, second);
    EXPECT_FALSE(mixer.isPlaying(first));
    mixer.stop(first);  // must not stop the new voice
    EXPECT_TRUE(mixer.isPlaying(second));
}

TEST(Mixer, WhenFullTheOldestOneShotGivesWayButLoopsAreKept) {
    Mixer mixer(kRate, 2);
    VoiceHandle loop = mixer.play(tone(1.0f), {.loop = true});
    VoiceHandle oldShot = mixer.play(tone(1.0f));
    VoiceHandle newShot = mixer.play(tone(1.0f));
    EXPECT_TRUE(mixer.isPlaying(loop));
    EXPECT_FALSE(mixer.isPlaying(oldShot));
    EXPECT_TRUE(mixer.isPlaying(newShot));
    Mixer loopsOnly(kRate, 1);
    loopsOnly.play(tone(1.0f), {.loop = true});
    // When every slot holds a loop nothing gives way: the new sound is dropped and play returns 0.
    EXPECT_EQ(loopsOnly.play(tone(1.0f)), 0u);
}

TEST(Mixer, VolumeAndMasterScaleTheOutputAndItNeverClips) {
    Mixer mixer(kRate);
    VoiceHandle v = mixer.play(tone(1.0f), {.volume = 0.5f, .loop = true});
    const float full =
        Mixer::kHeadroom * Mixer::kBusTrim[0] * 0.5f / std::sqrt(2.0f);  // the tone's RMS through the headroom
    EXPECT_NEAR(mixFor(mixer, 0.1f).left, full * 0.5f, 0.01f);
    mixer.setMasterVolume(0.5f);
    // The two volumes multiply: 0.5 for the voice times 0.5 for the master leaves a quarter.
    EXPECT_NEAR(mixFor(mixer, 0.1f).left, full * 0.25f, 0.01f);
    mixer.setMasterVolume(1);
    mixer.setVolume(v, 4);
    // With the voice above, six tones of amplitude 0.5 each ask for 4 times their level, up to 12
    // in sum before the trims.
    for (int i = 0; i < 5; ++i) mixer.play(tone(1.0f), {.volume = 4, .loop = true});
    EXPECT_LE(mixFor(mixer, 0.1f).peak, 1.0f);
}

TEST(Mixer, BusesFollowTheirVolumesAndTheLimiterHoldsTheCeilingWithoutTouchingQuietSound) {
    Mixer mixer(kRate);
    // Each bus has its own trim, so the expected level is taken from the Music entry and not from
    // entry 0.
    const float full = Mixer::kHeadroom * Mixer::kBusTrim[int(MixBus::Music)] * 0.5f / std::sqrt(2.0f);
    VoiceHandle music = mixer.play(tone(1.0f), {.bus = MixBus::Music, .loop = true});
    mixer.setBusVolume(MixBus::Music, 0.5f);
    mixer.setBusVolume(MixBus::Effects, 0);  // another bus changes nothing here
    EXPECT_NEAR(mixFor(mixer, 0.1f).left, full * 0.5f, 0.01f);
    // Exactly 1 while the sound is quiet, so the level above comes from the bus volume alone and
    // not from the limiter.
    EXPECT_FLOAT_EQ(mixer.limiterGain(), 1.0f);
    mixer.stop(music);
    mixer.play(tone(1.0f), {.bus = MixBus::Effects, .loop = true});
    EXPECT_LT(mixFor(mixer, 0.1f).peak, 1e-6f);

    // Ten loud voices in phase would reach 10x full scale: the limiter keeps every sample under
    // the ceiling, and lets go again once they stop.
    mixer.setBusVolume(MixBus::Effects, 1);
    mixer.stopAll();
    for (int i = 0; i < 10; ++i) mixer.play(tone(1.0f), {.volume = 4, .loop = true});
    Levels loud = mixFor(mixer, 0.5f);
    EXPECT_LE(loud.peak, Mixer::kCeiling);
    // The lower bound matters too: a limiter that simply muted the mix would pass the ceiling
    // check.
    EXPECT_GT(loud.peak, Mixer::kCeiling * 0.9f);
    mixer.stopAll();
    // The limiter recovers while mixing goes on, so two seconds of silence are mixed before its
    // gain is read.
    mixFor(mixer, 2.0f);
    EXPECT_GT(mixer.limiterGain(), 0.99f);
}

// A null pointer and a clip without samples both give handle 0 and start no voice.
TEST(Mixer, RefusesEmptyClips) {
    Mixer mixer(kRate);
    EXPECT_EQ(mixer.play(nullptr), 0u);
    EXPECT_EQ(mixer.play(std::make_shared<AudioClip>()), 0u);
}

TEST(AudioDevice, PullsFromTheMixerOnTheDummyDriver) {
    // Must come before open, because SDL reads the variable when it starts its audio.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Mixer mixer(kRate);
    // Declared after the mixer and so destroyed before it; the device's thread must not pull from
    // a mixer that is gone.
    AudioDevice device;
    ASSERT_TRUE(device.open(mixer));
    EXPECT_EQ(device.driver(), "dummy");
    VoiceHandle v = mixer.play(tone(0.05f));
    // The device's own thread mixes: the short clip runs out without us mixing by hand.
    for (int i = 0; i < 400 && mixer.isPlaying(v); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(mixer.isPlaying(v));
    device.close();
    EXPECT_FALSE(device.isOpen());
}

TEST(AudioDevice, StaysSilentAndHarmlessWhenNoDeviceOpens) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Mixer mixer(kRate);
    AudioDevice device;
    EXPECT_FALSE(device.open(mixer));
    EXPECT_FALSE(device.isOpen());
    EXPECT_EQ(device.driver(), "");
    // Pausing a device that never opened must do nothing.
    device.pause(true);
    // The mixer still works by hand.
    mixer.play(tone(1.0f));
    EXPECT_GT(mixFor(mixer, 0.05f).left, 0.1f);
    // The variable belongs to the whole process, so the working driver is put back for tests that
    // run later.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace

namespace {

// Fills in one event and leaves its other fields at their defaults. The source number ties a Play
// to the later Pitch and Stop events of the same sound.
SoundEvent sound(SoundEvent::Kind kind, const char* clip, uint64_t source, bool loop = false, float pitch = 1) {
    SoundEvent e;
    e.kind = kind;
    e.clip = clip;
    e.source = source;
    e.loop = loop;
    e.pitch = pitch;
    return e;
}

TEST(SoundPlayer, PlaysEachSourcesClipInOneVoiceAndOneShotsBesideIt) {
    ClipLibrary clips;
    clips.addBuiltIns();
    Mixer mixer(kRate);
    SoundPlayer player(mixer, clips);
    using K = SoundEvent::Kind;
    player.apply({sound(K::Play, "engine", 7, true)});
    EXPECT_TRUE(player.sourcePlaying(7));
    EXPECT_EQ(mixer.playingCount(), 1);
    player.apply({sound(K::Play, "engine", 7, true)});  // Play again replaces the voice
    EXPECT_EQ(mixer.playingCount(), 1);
    // One-shots get voices of their own even with the source's number: the loop and two coins make
    // three.
    player.apply({sound(K::OneShot, "coin", 7), sound(K::OneShot, "coin", 7)});
    EXPECT_EQ(mixer.playingCount(), 3) << "one-shots overlap";
    player.apply({sound(K::Pitch, "engine", 7, true, 2)});
    player.apply({sound(K::Stop, "engine", 7)});
    EXPECT_FALSE(player.sourcePlaying(7));
    EXPECT_EQ(mixer.playingCount(), 2) << "stopping the source leaves its one-shots";
    // An unknown clip is skipped without a voice, and the source does not count as playing.
    player.apply({sound(K::Play, "no such clip", 8)});
    EXPECT_FALSE(player.sourcePlaying(8));
    player.stopAll();
    EXPECT_EQ(mixer.playingCount(), 0);
    EXPECT_EQ(mixFor(mixer, 0.01f).peak, 0.0f);
}

TEST(SoundPlayer, TheEngineAndTheMusicPlayOnTheirOwnBuses) {
    ClipLibrary clips;
    clips.addBuiltIns();
    Mixer mixer(kRate);
    SoundPlayer player(mixer, clips);
    // With Effects silent, whatever is heard next must come through another bus.
    mixer.setBusVolume(MixBus::Effects, 0);
    player.apply({sound(SoundEvent::Kind::Play, "engine", 1, true), sound(SoundEvent::Kind::Play, "music", 2, true)});
    EXPECT_GT(mixFor(mixer, 0.2f).peak, 0.01f);
    mixer.setBusVolume(MixBus::Engine, 0);
    mixer.setBusVolume(MixBus::Music, 0);
    EXPECT_LT(mixFor(mixer, 0.2f).peak, 1e-6f);
    mixer.setBusVolume(MixBus::Effects, 1);
    // The engine and the music still run on their muted buses, so the level below is the coin's
    // alone.
    player.apply({sound(SoundEvent::Kind::OneShot, "coin", 3)});
    EXPECT_GT(mixFor(mixer, 0.1f).peak, 0.01f);
}

TEST(SoundPlayer, APitchedEngineRunsFasterThroughItsLoop) {
    ClipLibrary clips;
    clips.addBuiltIns();
    auto engine = clips.find("engine");
    ASSERT_NE(engine, nullptr);
    // A one-shot copy of the loop lasts its length divided by the pitch.
    AudioClip once = *engine;
    once.name = "engine_once";
    clips.add(once);
    Mixer mixer(kRate);
    SoundPlayer player(mixer, clips);
    // Not looped and at pitch 2, so it should end after half its length. The two mixes look 0.02 s
    // before that moment and 0.02 s after it.
    player.apply({sound(SoundEvent::Kind::Play, "engine_once", 1, false, 2)});
    mixFor(mixer, once.duration() / 2 - 0.02f);
    EXPECT_TRUE(player.sourcePlaying(1));
    mixFor(mixer, 0.04f);
    EXPECT_FALSE(player.sourcePlaying(1));
}

}  // namespace
