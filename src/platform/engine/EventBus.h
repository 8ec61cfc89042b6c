// Typed game events: listeners register per event type and are called in registration order.
// Listeners are tied to a component handle and drop out when it is destroyed.
#pragma once

#include <functional>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/scene/Handle.h"

namespace miasto {

class EventBus {
public:
    template <class E> void listen(Handle owner, std::function<void(const E&)> fn) {
        m_listeners[typeid(E)].push_back(
            {owner, [fn = std::move(fn)](const void* e) { fn(*static_cast<const E*>(e)); }});
    }
    template <class E> void trigger(const E& e) {
        auto it = m_listeners.find(typeid(E));
        if (it == m_listeners.end()) return;
        auto copy = it->second;
        for (auto& l : copy)
            if (!l.owner || HandleTable::instance().get(l.owner)) l.fn(&e);
        auto& live = it->second;
        std::erase_if(live, [](const Listener& l) { return l.owner && !HandleTable::instance().get(l.owner); });
    }
    void clear() { m_listeners.clear(); }

private:
    struct Listener {
        Handle owner;
        std::function<void(const void*)> fn;
    };
    std::unordered_map<std::type_index, std::vector<Listener>> m_listeners;
};

}  // namespace miasto
