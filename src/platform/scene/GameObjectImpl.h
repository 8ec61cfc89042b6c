// Template members of GameObject; kept apart so GameObject.h reads as the interface.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/MemoCast.h"
#include "platform/scene/TypeRegistry.h"

namespace miasto {

// The result is null when T's type has no create function.
template <class T> T* GameObject::addComponent() {
    return static_cast<T*>(addComponent(TypeRegistry::instance().require<T>()));
}

// Returns the first match in the order components were added. T may be a base type: asking for
// Collider finds a shape derived from it. Destroyed components stay in the list for a while, hence
// the check.
template <class T> T* GameObject::getComponent() const {
    for (const auto& c : m_components)
        if (!c->destroyed())
            if (T* t = memoCast<T>(c.get())) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : m_components)
        if (!c->destroyed())
            if (T* t = memoCast<T>(c.get())) out.push_back(t);
    return out;
}

template <class T> T* GameObject::getComponentInChildren(bool includeInactive) const {
    // An object inactive in the hierarchy has no active descendants, so the whole branch can be
    // dropped here.
    if (!includeInactive && !m_activeInHierarchy) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (GameObject* ch : m_children)
        if (T* t = ch->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !m_activeInHierarchy) return out;
    for (T* t : getComponents<T>()) out.push_back(t);
    // Each child's complete result is appended before the next child's, which keeps the order
    // depth-first.
    for (GameObject* ch : m_children)
        for (T* t : ch->getComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

// The search starts at this object, not its parent, and ignores active state.
template <class T> T* GameObject::getComponentInParent() const {
    for (const GameObject* o = this; o; o = o->m_parent)
        if (T* t = o->getComponent<T>()) return t;
    return nullptr;
}

}  // namespace miasto
