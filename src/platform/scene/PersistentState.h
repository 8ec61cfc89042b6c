// State that outlives scene loads (the framework's game manager keeps the next point of entry
// here): one value per type, owned by the engine.
#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>

namespace miasto {

class PersistentState {
public:
    template <class T> T& get() {
        auto& slot = m_values[typeid(T)];
        if (!slot) slot = std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); });
        return *static_cast<T*>(slot.get());
    }

private:
    std::unordered_map<std::type_index, std::shared_ptr<void>> m_values;
};

}  // namespace miasto
