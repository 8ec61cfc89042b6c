/*
 * Playing the effect goes through the targets in list order and applies the one chosen mode to
 * each object, passing over references that give no object.
 */
#include "platform/framework/FeedbackSetActive.h"

#include "platform/scene/Scene.h"

namespace miasto {

void FeedbackSetActive::Play(Vec3, float) {
    for (const Ref<GameObject>& r : Targets) {
        GameObject* o = r.get();
        if (!o) continue;
        switch (Mode) {
            case SetActiveModes::Activate: o->setActive(true); break;
            case SetActiveModes::Deactivate: o->setActive(false); break;
            case SetActiveModes::Toggle: o->setActive(!o->activeSelf()); break;
        }
    }
}

}  // namespace miasto
