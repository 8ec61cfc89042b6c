// The background music and the radio; the sound manager's music source.
#include <gtest/gtest.h>

#include "platform/audio/AudioLog.h"
#include "platform/audio/AudioSource.h"
#include "platform/framework/BackgroundMusic.h"
#include "platform/framework/SoundManager.h"
#include "platform/scene/TestWorld.h"

namespace miasto::test {
namespace {

// Builds one object carrying SoundManager as component 0 and BackgroundMusic as component 1. The
// given keys are merged into the latter; a test that wants to change the former has to patch it by
// index.
json musicScene(json music) {
    json m = {{"type", "BackgroundMusic"}};
    m.update(music);
    return {{"name", "Radio"},
            {"objects",
             json::array({{{"id", "sound"},
                           {"name", "SoundManager"},
                           {"tag", "SoundManager"},
                           {"components", json::array({{{"type", "SoundManager"}}, m})}}})}};
}

TEST(Radio, StepsThroughTheTracksInOrderAndASecondPressWithinASecondDoesNothing) {
    TestWorld w(musicScene({{"SoundClip", {"a", "b", "c"}}}));
    w.frames(1);
    auto* music = w.comp<BackgroundMusic>("sound");
    ASSERT_NE(music->_source.get(), nullptr);
    EXPECT_TRUE(music->_source->isPlaying());
    EXPECT_EQ(music->_source->clip, "a");
    // Both components must hold the very same source, so that whatever the sound manager does to
    // its music source reaches the radio.
    EXPECT_EQ(w.comp<SoundManager>("sound")->BackgroundMusicSource.get(), music->_source.get());
    std::vector<std::string> heard;
    for (int press = 0; press < 3; ++press) {
        music->ChangeClip();
        music->ChangeClip();  // locked
        heard.push_back(music->_source->clip);
        // 70 frames at the default 60 per second are about 1.17 s, enough to let the one-second
        // lock run out before the next press.
        w.frames(70);
    }
    // Starting from "a", the presses give "b", "c" and then wrap to "a". Had the second call of a
    // pair counted, the first entry would be "c".
    EXPECT_EQ(heard, (std::vector<std::string>{"b", "c", "a"}));
    w.engine().input().tapButton("Radio");
    w.frames(1);
    EXPECT_EQ(music->_source->clip, "b");
}

TEST(Radio, ACarSceneStopsTheMusicAndNoTracksMeansNoMusic) {
    TestWorld w(musicScene({{"SoundClip", {"a"}}, {"ScenazAutami", true}}));
    w.frames(1);
    EXPECT_FALSE(w.comp<BackgroundMusic>("sound")->_source->isPlaying());
    TestWorld quiet(musicScene({{"SoundClip", json::array()}}));
    quiet.frames(1);
    quiet.comp<BackgroundMusic>("sound")->ChangeClip();
    // With an empty track list no source is created at all, and ChangeClip has to cope with that,
    // whereas the car scene above has a source that is silent.
    EXPECT_EQ(quiet.comp<BackgroundMusic>("sound")->_source.get(), nullptr);
    EXPECT_TRUE(logged("no tracks", LogLevel::Warning));
    EXPECT_EQ(errorCount(), 0);
}

TEST(Radio, TheSoundManagersOwnCarSceneFlagStartsNoMusic) {
    json scene = musicScene({{"SoundClip", {"a"}}});
    // Component 0 is the sound manager; the flag on BackgroundMusic itself stays unset here.
    scene["objects"][0]["components"][0]["ScenazAutami"] = true;
    TestWorld w(scene);
    w.frames(1);
    EXPECT_FALSE(w.comp<BackgroundMusic>("sound")->_source->isPlaying());
}

}  // namespace
}  // namespace miasto::test
