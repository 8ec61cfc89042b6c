#include "platform/framework/AIBrain.h"

#include "platform/scene/Scene.h"

namespace miasto {

void AIBrain::update() {
    if (BrainActive) TimeInThisState += time().deltaTime;
}

void AIBrain::ResetBrain() {
    TimeInThisState = 0;
    Target = nullptr;
}

}  // namespace miasto
