#include "platform/framework/AddDeathPointFeedback.h"

#include "platform/framework/InventoryInputManager.h"
#include "platform/scene/Scene.h"

namespace miasto {

void AddDeathPointFeedback::start() {
    if (GameObject* canvas = scene().findWithTag("InventoryCanvas"))
        _InventoryInputManager = canvas->getComponent<InventoryInputManager>();
}

void AddDeathPointFeedback::Play(Vec3, float) {
    if (!Active) return;
    // A copy made after the scene started may play before its start: look the screen up then.
    if (!_InventoryInputManager) start();
    _InventoryInputManager->LicznikSmierci += 1;
}

}  // namespace miasto
