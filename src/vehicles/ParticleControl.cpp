/*
 * Finds both the component and its operation by name at run time and passes a null JSON value as
 * the arguments; a null object or an unknown operation does nothing.
 */
#include "vehicles/ParticleControl.h"

#include <nlohmann/json.hpp>

#include "platform/scene/GameObject.h"
#include "platform/scene/TypeInfo.h"

namespace miasto::particles {

namespace {
void call(GameObject* o, const char* op) {
    if (!o) return;
    Component* ps = o->getComponentByTypeName("ParticleSystem");
    if (!ps) return;
    if (const OpInfo* info = ps->typeInfo().findOp(op)) info->call(*ps, nlohmann::json());
}
}  // namespace

void play(GameObject* o) { call(o, "Play"); }
void stop(GameObject* o) { call(o, "Stop"); }
void clear(GameObject* o) { call(o, "Clear"); }

}  // namespace miasto::particles
