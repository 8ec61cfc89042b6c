// A simple animated door: the player walking in sets the animator's "Door_Open" for 4 s and shows
// its locker meanwhile. The animator slot is one for the whole class: every such door drives the
// animator of the door that woke last.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class Animator;
class Seq;

class DoorFunctions : public Component {
public:
    static Ref<Animator> Door_Anim;  // shared by every door; reads as none once its scene is gone
    Ref<GameObject> Locker;          // active while the door is open

    void awake() override;
    void onTriggerEnter(Collider& other) override;

    static void reflect(Reflector<DoorFunctions>& r) { r.field(FIELD(Locker)); }

private:
    Seq Timmer();
};

}  // namespace miasto
