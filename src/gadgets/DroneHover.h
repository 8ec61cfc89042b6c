// Keeps a released drone in the air beside the player: it floats at Height over the ground with a
// gentle bob and glides after the figure named "PlayerA", staying Distance away. It faces the
// player, or with FaceTargetHeading looks the way the player looks (so a sight on it aims ahead).
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class DroneHover : public Component {
public:
    float Height = 2.2f;    // above the player's feet
    float Distance = 1.8f;  // from the player
    float Speed = 6;        // units/s at most
    float BobAmplitude = 0.15f;
    float SpinSpeed = 90;            // degrees/s of the rotors' turn
    Ref<GameObject> Rotors;          // turned about their own axis
    Ref<GameObject> Target;          // "PlayerA", found when empty
    bool FaceTargetHeading = false;  // look along the player's heading instead of at the player

    void update() override;

    static void reflect(Reflector<DroneHover>& r) {
        r.field(FIELD(Height))
            .field(FIELD(Distance))
            .field(FIELD(Speed))
            .field(FIELD(BobAmplitude))
            .field(FIELD(SpinSpeed))
            .field(FIELD(Rotors))
            .field(FIELD(Target))
            .field(FIELD(FaceTargetHeading));
    }
};

}  // namespace miasto
