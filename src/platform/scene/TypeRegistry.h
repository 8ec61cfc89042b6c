// The one table of component types. Each subsystem registers its types in one explicit list.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "platform/scene/TypeInfo.h"

namespace miasto {

template <class T> class Reflector;

class TypeRegistry {
public:
    static TypeRegistry& instance();

    // Registers T under name, with the fields and operations its static reflect() declares.
    // Defined in ReflectionImpl.h, which registration files include.
    template <class T, class Base = Component> TypeInfo& add(const std::string& name);

    const TypeInfo* find(const std::string& name) const;
    const TypeInfo* find(std::type_index t) const;
    template <class T> const TypeInfo& require() const {
        const TypeInfo* t = find(std::type_index(typeid(T)));
        if (!t) unregistered(typeid(T).name());
        return *t;
    }
    const std::map<std::string, std::unique_ptr<TypeInfo>>& all() const { return m_byName; }

private:
    [[noreturn]] static void unregistered(const char* cppName);
    TypeInfo& insert(std::unique_ptr<TypeInfo> info);
    std::map<std::string, std::unique_ptr<TypeInfo>> m_byName;
    std::unordered_map<std::type_index, TypeInfo*> m_byType;
};

}  // namespace miasto
