/*
 * Hands the clip to the sound manager with the intensity clamped first: Volume 0.5 at intensity 3
 * stays 0.5.
 */
#include "platform/framework/FeedbackSound.h"

#include "platform/framework/SoundManager.h"
#include "platform/scene/Scene.h"

namespace miasto {

void FeedbackSound::Play(Vec3 position, float intensity) {
    SoundManager::play(scene(), Sfx, position, false, Volume * mathf::clamp01(intensity));
}

}  // namespace miasto
