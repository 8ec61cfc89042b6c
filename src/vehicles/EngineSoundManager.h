// The wheeled car's engine sound, from the wheel vehicle on the same object: the starting clip
// when the handbrake comes off, rolling once that has played (its pitch rising with speed), and
// stopping when the handbrake goes on. Without a player at the wheel it stays quiet, and so does a
// wreck (a Health on the car at 0): mended with the player at the wheel, it starts up again.
#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class AudioSource;
class Health;
class WheelVehicle;

class EngineSoundManager : public Component {
public:
    std::string starting, rolling, stopping;  // clips
    float flatoutSpeed = 20;                  // km/h over which the pitch climbs by 1
    float minPitch = 0.7f;
    float pitchSpeed = 0.05f;  // share of the way to the target pitch per frame

    void start() override;
    void update() override;

    static void reflect(Reflector<EngineSoundManager>& r) {
        r.field(FIELD(starting))
            .field(FIELD(rolling))
            .field(FIELD(stopping))
            .field(FIELD(flatoutSpeed))
            .field(FIELD(minPitch))
            .field(FIELD(pitchSpeed));
    }

private:
    void play(AudioSource& source, const std::string& clip);
    Ref<AudioSource> m_source;
    Ref<WheelVehicle> m_vehicle;
    Ref<Health> m_health;
};

}  // namespace miasto
