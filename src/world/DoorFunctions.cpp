/*
 * A trigger entry by the tagged player opens the door and shows the locker, then a coroutine
 * undoes both after its wait; leaving the volume plays no part.
 */
#include "world/DoorFunctions.h"

#include "platform/anim/Animator.h"
#include "platform/scene/Collider.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Seq.h"

namespace miasto {

Ref<Animator> DoorFunctions::Door_Anim;

void DoorFunctions::awake() { Door_Anim = getComponent<Animator>(); }

void DoorFunctions::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    Door_Anim->SetBool("Door_Open", true);
    Locker->setActive(true);
    startCoroutine(Timmer());
}

Seq DoorFunctions::Timmer() {
    co_await WaitSeconds{4};
    Door_Anim->SetBool("Door_Open", false);
    Locker->setActive(false);
}

}  // namespace miasto
