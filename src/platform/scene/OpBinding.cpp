/*
 * Resolves a binding by name each time it is invoked: the target, then its component, then the
 * operation, which runs inside the scene's guarded call. A step that finds nothing logs a warning
 * and returns false, and the list forms carry on with the next binding.
 */
#include "platform/scene/OpBinding.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"

namespace miasto {

bool invokeBinding(const OpBinding& b) { return invokeBinding(b, nlohmann::json()); }

bool invokeBinding(const OpBinding& b, const nlohmann::json& arg) {
    GameObject* target = b.target.get();
    if (!target) {
        logging::warning("binding to " + b.component + "." + b.op + " has no target");
        return false;
    }
    Component* c = target->getComponentByTypeName(b.component);
    // A missing component also leaves op null, so the single check below covers both cases.
    const OpInfo* op = c ? c->typeInfo().findOp(b.op) : nullptr;
    if (!op) {
        logging::warning("binding: " + target->path() + " has no " + b.component + "." + b.op);
        return false;
    }
    target->scene().guarded(*c, b.op.c_str(), [&] { op->call(*c, arg); });
    // True means the operation was found and called; its outcome is not looked at.
    return true;
}

void invokeBindings(const std::vector<OpBinding>& bindings) { invokeBindings(bindings, nlohmann::json()); }

void invokeBindings(const std::vector<OpBinding>& bindings, const nlohmann::json& arg) {
    // A copy, so an operation that edits the list does not pull it from under the loop.
    std::vector<OpBinding> copy = bindings;
    for (const OpBinding& b : copy) invokeBinding(b, arg);
}

}  // namespace miasto
