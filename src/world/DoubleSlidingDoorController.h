// A two-leaf sliding door: anything entering its volume opens a closed door; it stays open while
// characters (objects on the "Characters" layer) are inside and closes by itself once the last has
// left. The leaves slide along their local z axis, in opposite directions, a frame at a time.
#pragma once

#include <array>
#include <string>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class AudioSource;
class Seq;

enum class DoubleSlidingDoorStatus { Closed, Open, Animating };
inline auto enumNames(DoubleSlidingDoorStatus) { return std::array{"Closed", "Open", "Animating"}; }

class DoubleSlidingDoorController : public Component {
public:
    DoubleSlidingDoorStatus status = DoubleSlidingDoorStatus::Closed;
    Ref<GameObject> halfDoorLeftTransform;
    Ref<GameObject> halfDoorRightTransform;
    float slideDistance = 0.88f;                        // local units each leaf slides
    Vec3 leftDoorClosedPosition, leftDoorOpenPosition;  // worked out at start
    Vec3 rightDoorClosedPosition, rightDoorOpenPosition;
    float speed = 1;                                         // progress per second: 1 opens in one second
    int objectsOnDoorArea = 0;                               // characters inside the volume
    std::string doorOpeningSoundClip, doorClosingSoundClip;  // optional
    Ref<AudioSource> audioSource;                            // this object's own, taken at start

    void start() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    // Start opening a closed door (closing an open one); false, and nothing happens, otherwise.
    bool DoOpenDoor();
    bool DoCloseDoor();

    static void reflect(Reflector<DoubleSlidingDoorController>& r) {
        r.field(FIELD(status))
            .field(FIELD(halfDoorLeftTransform))
            .field(FIELD(halfDoorRightTransform))
            .field(FIELD(slideDistance))
            .field(FIELD(leftDoorClosedPosition))
            .field(FIELD(leftDoorOpenPosition))
            .field(FIELD(rightDoorClosedPosition))
            .field(FIELD(rightDoorOpenPosition))
            .field(FIELD(speed))
            .field(FIELD(objectsOnDoorArea))
            .field(FIELD(doorOpeningSoundClip))
            .field(FIELD(doorClosingSoundClip))
            .field(FIELD(audioSource))
            .op(OP(DoOpenDoor))
            .op(OP(DoCloseDoor));
    }

private:
    Seq OpenDoors();
    Seq CloseDoors();
    Seq Slide(const std::string& clip, Vec3 leftFrom, Vec3 leftTo, Vec3 rightFrom, Vec3 rightTo,
              DoubleSlidingDoorStatus end);
    bool isCharacter(Collider& other) const;
};

}  // namespace miasto
