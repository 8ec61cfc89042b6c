/*
 * Performing the action passes Gracz's object to the scene's destroy().
 */
#include "platform/framework/AIActionSelfDestroy.h"

#include "platform/scene/Scene.h"

namespace miasto {

void AIActionSelfDestroy::PerformAction() { scene().destroy(Gracz.get()); }

}  // namespace miasto
