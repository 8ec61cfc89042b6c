// Steps that getting into and out of a car takes the same way whatever drives it, hover or
// wheels: the door scripts of both kinds of car can call them.
#pragma once

#include "platform/scene/Ref.h"

namespace miasto {

class Animator;
class CharacterMovement;
class GameObject;
class Scene;

namespace cardoors {

// The player claims the car at a door: an active drone goes, the car is tagged "Player", and the
// figure "PlayerA" (kept in `player`, its walking in `walking`) stops walking.
void claimCar(Scene& scene, GameObject& car, Ref<GameObject>& drone, Ref<GameObject>& player,
              Ref<CharacterMovement>& walking);

// The leave lock: with the lock off, a request has to be seen on two such frames, not
// necessarily in a row, before the first leave; with it on, every one leaves. True to leave now.
bool leaveUnlocked(bool& carEnterLock, int& enterlockcount);

// Puts the figure at the left exit if that side is free, else at the right one, and opens the
// door on that side (its animator).
void getOutAt(GameObject& figure, bool leftFree, GameObject& leftExit, GameObject& rightExit, Animator& door);

}  // namespace cardoors
}  // namespace miasto
