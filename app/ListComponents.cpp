/*
 * Walks the type registry and describes each entry as a JSON object, reading field defaults by
 * dumping a freshly created instance. The registry has to be filled before the call, since types
 * not yet registered do not appear.
 */
#include "ListComponents.h"

#include <nlohmann/json.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

namespace miasto {

namespace {
// Field dumps ask a namer how to write object references; with no scene to name objects from, this
// one writes null for each.
struct PlainNamer : RefNamer {
    nlohmann::json name(Handle) const override { return nullptr; }
};
}  // namespace

std::string listComponentsJson() {
    nlohmann::json types = nlohmann::json::array();
    PlainNamer namer;
    for (const auto& [name, info] : TypeRegistry::instance().all()) {
        // Defaults are read off a fresh, never-woken instance.
        std::unique_ptr<Component> fresh = info->create ? info->create() : nullptr;
        nlohmann::json fields = nlohmann::json::array();
        for (const FieldInfo* f : info->fields()) {
            // Stays null for a type without a create function, which has no instance to read.
            nlohmann::json def = nullptr;
            if (fresh) f->dump(*fresh, def, namer);
            fields.push_back({{"name", f->name}, {"type", f->typeName}, {"default", def}});
        }
        nlohmann::json ops = nlohmann::json::array();
        // Each type holds just its own operations, so the walk up the base chain adds the
        // inherited ones, most derived first.
        for (const TypeInfo* t = info.get(); t; t = t->base)
            for (const OpInfo& o : t->ownOps) {
                nlohmann::json op = {{"name", o.name}};
                if (!o.argType.empty()) op["arg"] = o.argType;
                ops.push_back(op);
            }
        types.push_back({{"name", name},
                         {"base", info->base ? nlohmann::json(info->base->name) : nlohmann::json(nullptr)},
                         {"abstract", !info->create},
                         {"fields", fields},
                         {"operations", ops}});
    }
    return types.dump(2);
}

}  // namespace miasto
