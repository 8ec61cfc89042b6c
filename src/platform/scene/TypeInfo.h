// What the game knows about a component type: its name, base, fields and operations. Scene files,
// scripts, the dump and --list-components all go through these tables.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/scene/Handle.h"

namespace simdjson::dom {
class element;
}

namespace miasto {

class Component;

// Resolves scene-file references while a scene loads; throws FieldError when an id is unknown.
class RefResolver {
public:
    virtual ~RefResolver() = default;
    virtual Handle object(const std::string& id) = 0;
    virtual Handle templateObject(const std::string& id) = 0;
    virtual int layer(const nlohmann::json& nameOrNumber) = 0;
};

// Names a referenced object in a dump: its scene id, else its path; none gives null.
class RefNamer {
public:
    virtual ~RefNamer() = default;
    virtual nlohmann::json name(Handle object) const = 0;
};

// Maps handles inside a copied hierarchy onto their copies; others map to themselves.
class RefRemap {
public:
    virtual ~RefRemap() = default;
    virtual Handle object(Handle h) const = 0;
    virtual Handle component(Handle h) const = 0;
};

// Raised for a field value of the wrong kind or a reference that cannot be resolved.
struct FieldError {
    std::string message;
};

enum HookBits : uint32_t {
    kHookFixedUpdate = 1u << 0,
    kHookUpdate = 1u << 1,
    kHookLateUpdate = 1u << 2,
    kHookOnGUI = 1u << 3,
    kHookEndOfFrame = 1u << 4,
    kHookTrigger = 1u << 5,    // takes any of the trigger notifications
    kHookCollision = 1u << 6,  // takes any of the collision notifications
};

struct FieldInfo {
    std::string name;
    std::string typeName;  // e.g. "int", "float", "Vec3", "Ref<GameObject>", "List<int>"
    std::function<void(Component&, const nlohmann::json&, RefResolver&)> load;
    // The same from a scene file's parsed document. It only reads values the first way accepts; on
    // anything else it throws FieldError, and the loader reads the file the first way for the message.
    std::function<void(Component&, const simdjson::dom::element&, RefResolver&)> loadDom;
    std::function<void(const Component&, nlohmann::json&, const RefNamer&)> dump;
    std::function<void(Component&, const Component&, const RefRemap&)> copy;
};

struct OpInfo {
    std::string name;
    std::string argType;  // empty for none, else "float", "int", "bool", "string", "Vec2"
    std::function<void(Component&, const nlohmann::json& arg)> call;
};

struct TypeInfo {
    std::string name;
    std::type_index cppType = typeid(void);
    const TypeInfo* base = nullptr;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> ownFields;
    std::vector<OpInfo> ownOps;
    uint32_t hooks = 0;

    // Own fields and those of every base type, base first.
    std::vector<const FieldInfo*> fields() const;
    const FieldInfo* findField(const std::string& name) const;
    const OpInfo* findOp(const std::string& name) const;
    bool isA(const TypeInfo& other) const;
};

}  // namespace miasto
