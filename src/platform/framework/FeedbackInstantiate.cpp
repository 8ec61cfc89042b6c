/*
 * Copies the chosen object to the play position plus offset with the original's rotation;
 * intensity is ignored, and an empty reference does nothing.
 */
#include "platform/framework/FeedbackInstantiate.h"

#include "platform/scene/Scene.h"

namespace miasto {

void FeedbackInstantiate::Play(Vec3 position, float) {
    GameObject* original = GameObjectToInstantiate.get();
    if (!original) return;
    GameObject* parent = ParentToOwner ? Owner() : nullptr;
    LastInstance = scene().instantiate(*original, position + PositionOffset, original->transform().rotation(), parent);
}

}  // namespace miasto
