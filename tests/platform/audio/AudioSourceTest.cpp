// A clip played once ends after its length, headless as in the window; a looping one plays on.
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLengths.h"
#include "platform/scene/TestWorld.h"

namespace miasto::test {
namespace {

TEST(AudioSource, AClipPlayedOnceEndsAfterItsLengthAndALoopPlaysOn) {
    TestWorld w(
        json{{"name", "Sounds"},
             {"objects",
              {{{"id", "once"}, {"name", "Once"}, {"components", {{{"type", "AudioSource"}, {"clip", "click"}}}}},
               {{"id", "loop"},
                {"name", "Loop"},
                {"components", {{{"type", "AudioSource"}, {"clip", "engine"}, {"loop", true}}}}}}}});
    float length = clipLength("click");
    ASSERT_GT(length, 0.0f);
    AudioSource* once = w.comp<AudioSource>("once");
    AudioSource* looped = w.comp<AudioSource>("loop");
    once->Play();
    looped->Play();
    EXPECT_TRUE(once->isPlaying());
    w.frames(static_cast<int>(std::ceil(length * 60)) + 2);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_TRUE(looped->isPlaying());
    looped->Stop();
    EXPECT_FALSE(looped->isPlaying());
}

}  // namespace
}  // namespace miasto::test
