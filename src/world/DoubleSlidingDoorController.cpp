/*
 * Runs the door as a small state machine. Trigger entries, the per-frame check and the two Do
 * calls test the status before they start a slide, and the slide coroutine moves the leaves and
 * changes the status. Start has to come first, since it works out the end positions and fetches
 * the audio source.
 */
#include "world/DoubleSlidingDoorController.h"

#include "platform/audio/AudioSource.h"
#include "platform/scene/Collider.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Seq.h"

namespace miasto {

void DoubleSlidingDoorController::start() {
    // Closed is the local origin for both leaves; with a slideDistance of 0.88 they end at z =
    // 0.88 and z = -0.88.
    leftDoorClosedPosition = {0, 0, 0};
    leftDoorOpenPosition = {0, 0, slideDistance};
    rightDoorClosedPosition = {0, 0, 0};
    rightDoorOpenPosition = {0, 0, -slideDistance};
    audioSource = getComponent<AudioSource>();
}

bool DoubleSlidingDoorController::isCharacter(Collider& other) const {
    return other.gameObject().layer() == scene().layerByName("Characters");
}

void DoubleSlidingDoorController::onTriggerEnter(Collider& other) {
    // An object that is not counted still opens the door; with the count at 0, update closes it
    // once it is fully open.
    if (status == DoubleSlidingDoorStatus::Closed) startCoroutine(OpenDoors());
    if (isCharacter(other)) ++objectsOnDoorArea;
}

void DoubleSlidingDoorController::onTriggerExit(Collider& other) {
    if (isCharacter(other)) --objectsOnDoorArea;
}

void DoubleSlidingDoorController::update() {
    if (status == DoubleSlidingDoorStatus::Open && objectsOnDoorArea == 0) startCoroutine(CloseDoors());
}

bool DoubleSlidingDoorController::DoOpenDoor() {
    if (status != DoubleSlidingDoorStatus::Closed) return false;
    startCoroutine(OpenDoors());
    return true;
}

bool DoubleSlidingDoorController::DoCloseDoor() {
    if (status != DoubleSlidingDoorStatus::Open) return false;
    startCoroutine(CloseDoors());
    return true;
}

Seq DoubleSlidingDoorController::OpenDoors() {
    return Slide(doorOpeningSoundClip, leftDoorClosedPosition, leftDoorOpenPosition, rightDoorClosedPosition,
                 rightDoorOpenPosition, DoubleSlidingDoorStatus::Open);
}

Seq DoubleSlidingDoorController::CloseDoors() {
    return Slide(doorClosingSoundClip, leftDoorOpenPosition, leftDoorClosedPosition, rightDoorOpenPosition,
                 rightDoorClosedPosition, DoubleSlidingDoorStatus::Closed);
}

Seq DoubleSlidingDoorController::Slide(const std::string& clip, Vec3 leftFrom, Vec3 leftTo, Vec3 rightFrom,
                                       Vec3 rightTo, DoubleSlidingDoorStatus end) {
    if (!clip.empty()) audioSource->PlayOneShot(clip, 0.7f);
    // While the status is Animating it fails every caller's test, so no second slide starts over
    // this one.
    status = DoubleSlidingDoorStatus::Animating;
    float t = 0;
    for (;;) {
        // Testing before the step gives the last position a frame of its own before the status
        // changes. The speed must be above 0, or t never reaches 1.
        if (t >= 1) {
            status = end;
            co_return;
        }
        t += time().delta() * speed;
        halfDoorLeftTransform->transform().setLocalPosition(Vec3::slerp(leftFrom, leftTo, t));
        halfDoorRightTransform->transform().setLocalPosition(Vec3::slerp(rightFrom, rightTo, t));
        co_await NextFrame{};
    }
}

}  // namespace miasto
