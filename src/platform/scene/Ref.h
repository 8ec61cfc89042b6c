// A reference to an object or a component that reads as none once its target is destroyed.
// Dereferencing a none reference throws MissingReference, which the frame loop contains.
#pragma once

#include <string>
#include <type_traits>

#include "platform/scene/Handle.h"
#include "platform/scene/MissingReference.h"

namespace miasto {

class GameObject;
class Component;

template <class T> class Ref {
public:
    using Target = T;
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : m_handle(target ? handleOf(target) : Handle{}) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>> Ref(const Ref<U>& other)
        : m_handle(other.handle()) {}

    T* get() const {
        return static_cast<T*>(static_cast<typename BaseOf::type*>(HandleTable::instance().get(m_handle)));
    }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return require(); }
    T& operator*() const { return *require(); }
    T* require() const {
        T* t = get();
        if (!t) throw MissingReference(std::string("reference is none (") + typeLabel() + ")");
        return t;
    }
    Handle handle() const { return m_handle; }
    void setHandle(Handle h) { m_handle = h; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

private:
    // Slots hold a GameObject* or a Component*; components are cast from the Component base.
    struct BaseOf {
        using type = std::conditional_t<std::is_base_of_v<Component, T>, Component, GameObject>;
    };
    static Handle handleOf(const T* t) { return t->handle(); }
    static const char* typeLabel() { return std::is_base_of_v<Component, T> ? "component" : "object"; }
    Handle m_handle;
};

}  // namespace miasto
