// Steps that getting into and out of a car takes the same way whatever drives it, hover or
// wheels: the door scripts of both kinds of car can call them.
#pragma once

#include "platform/scene/Ref.h"

namespace miasto {

class Animator;
class CharacterMovement;
class GameObject;
class Scene;
struct Services;

namespace cardoors {

// The player claims the car at a door: an active drone goes, the car is tagged "Player", and the
// figure "PlayerA" (kept in `player`, its walking in `walking`) stops walking.
void claimCar(Scene& scene, GameObject& car, Ref<GameObject>& drone, Ref<GameObject>& player,
              Ref<CharacterMovement>& walking);

// The leave lock: with the lock off, a request has to be seen on two such frames, not
// necessarily in a row, before the first leave; with it on, every one leaves. True to leave now.
bool leaveUnlocked(bool& carEnterLock, int& enterlockcount);

// The first leave of a car takes a second press: the first time a press is counted without
// leaving, the player is told so on screen, naming the key or button in use (`told` remembers it).
void askForSecondPress(Services& services, bool& told);
// The player is out: that notice, if it still shows, goes.
void gotOut(Services& services);

// Keeps one press from doing two things: the press (or the hold of the on-screen button) that got
// the player in does not also get them out, and a leave under way is not started again.
struct LeaveGuard {
    bool pressFromEntering = false;  // no frame without the request since the car was parked
    bool leaving = false;            // a leaving sequence has started and not ended

    // Every frame, before the leave test: while the car is not driven, and until the request is
    // let go in a driven frame, a request is still the press that got the player in.
    void watch(bool driven, bool requested) {
        if (!driven)
            pressFromEntering = true;
        else if (!requested)
            pressFromEntering = false;
    }
    bool mayLeave() const { return !pressFromEntering && !leaving; }
};

// Puts the figure at the left exit if that side is free, else at the right one, and opens the
// door on that side (its animator).
void getOutAt(GameObject& figure, bool leftFree, GameObject& leftExit, GameObject& rightExit, Animator& door);

}  // namespace cardoors
}  // namespace miasto
