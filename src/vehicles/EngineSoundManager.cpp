/*
 * Treats the clip loaded on the audio source as the state: each frame the handbrake and the end of
 * playback decide whether starting, rolling or stopping should replace it.
 */
#include "vehicles/EngineSoundManager.h"

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/framework/Health.h"
#include "vehicles/WheelVehicle.h"

namespace miasto {

void EngineSoundManager::start() {
    m_source = getComponent<AudioSource>();
    m_vehicle = getComponent<WheelVehicle>();
}

void EngineSoundManager::play(AudioSource& source, const std::string& clip) {
    source.clip = clip;
    source.Play();
}

void EngineSoundManager::update() {
    AudioSource& source = *m_source;
    const WheelVehicle& vehicle = *m_vehicle;
    if (!m_health) m_health = getComponent<Health>();  // a car may be given one later
    if (const Health* health = m_health.get(); health && health->CurrentHealth <= 0) {
        // Silent until mended; then it starts as from the handbrake.
        source.Stop();
        source.clip = stopping;
        return;
    }
    const bool braked = vehicle.Handbrake();
    if (braked && source.clip == rolling) play(source, stopping);
    if (!braked && (source.clip == stopping || source.clip.empty())) {
        if (vehicle.isPlayer) {
            play(source, starting);
            source.setPitch(1);
        } else {
            source.Stop();
        }
    }
    if (!braked && !source.isPlaying()) {
        if (vehicle.isPlayer)
            play(source, rolling);
        else
            source.Stop();
    }
    // With the defaults and a Speed of 10, the target is 0.7 + 10 / 20 = 1.2, so a pitch of 1
    // moves 5% of the way, to 1.01. The absolute value makes reversing sound like driving forward.
    if (source.clip == rolling)
        source.setPitch(mathf::lerp(source.pitch, minPitch + std::abs(vehicle.Speed()) / flatoutSpeed, pitchSpeed));
}

}  // namespace miasto
