/*
 * Type descriptions are owned by the name map; the C++ type map points at the same objects.
 * Registration fills both, and the TypeInfo lookups climb from a type through its base pointers.
 */
#include "platform/scene/TypeRegistry.h"

#include <cstdio>
#include <cstdlib>

namespace miasto {

TypeRegistry& TypeRegistry::instance() {
    // Built on the first call, so it is ready even during static initialization.
    static TypeRegistry r;
    return r;
}

const TypeInfo* TypeRegistry::find(const std::string& name) const {
    auto it = m_byName.find(name);
    return it == m_byName.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::find(std::type_index t) const {
    auto it = m_byType.find(t);
    return it == m_byType.end() ? nullptr : it->second;
}

void TypeRegistry::unregistered(const char* cppName) {
    std::fprintf(stderr, "component type %s is used but was never registered\n", cppName);
    std::abort();
}

TypeInfo& TypeRegistry::insert(std::unique_ptr<TypeInfo> info) {
    auto it = m_byName.find(info->name);
    // The info passed in is freed and the first entry returned.
    if (it != m_byName.end()) return *it->second;  // registering twice is harmless
    TypeInfo& ref = *info;
    // Moving the unique_ptr below leaves the object in place, so this pointer and ref stay valid.
    m_byType[info->cppType] = info.get();
    m_byName.emplace(info->name, std::move(info));
    return ref;
}

std::vector<const FieldInfo*> TypeInfo::fields() const {
    std::vector<const FieldInfo*> out;
    if (base) out = base->fields();
    // These point into ownFields and dangle if that vector later reallocates.
    for (const FieldInfo& f : ownFields) out.push_back(&f);
    return out;
}

const FieldInfo* TypeInfo::findField(const std::string& n) const {
    // Own fields come first, so a derived field hides a base field of the same name.
    for (const FieldInfo& f : ownFields)
        if (f.name == n) return &f;
    return base ? base->findField(n) : nullptr;
}

const OpInfo* TypeInfo::findOp(const std::string& n) const {
    for (const OpInfo& o : ownOps)
        if (o.name == n) return &o;
    return base ? base->findOp(n) : nullptr;
}

bool TypeInfo::isA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

}  // namespace miasto
