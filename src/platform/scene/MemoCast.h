// dynamic_cast for the lookups made every frame (a component of a type on an object, a system of
// a scene). Whether an object of one concrete class is a T never changes, so dynamic_cast is asked
// once per concrete class and the answer is read back after that. Only a T that derives from the
// base without a virtual step is remembered (it is then reached with static_cast); any other T
// asks dynamic_cast every time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace miasto {

template <class T, class Base>
concept DownFromBase = std::is_base_of_v<Base, T> && requires(Base* b) {
    static_cast<T*>(b);
};

template <class T, class Base> T* memoCast(Base* p) {
    if constexpr (std::is_same_v<std::remove_cv_t<T>, std::remove_cv_t<Base>>) {
        return p;
    } else if constexpr (!DownFromBase<T, Base>) {
        return dynamic_cast<T*>(p);
    } else {
        if (!p) return nullptr;
        // A few concrete classes per T, one slot each; a slot taken by another class is asked again.
        struct Slot {
            const std::type_info* type = nullptr;
            bool is = false;
        };
        constexpr size_t kSlots = 16;
        static thread_local Slot slots[kSlots];
        const std::type_info* type = &typeid(*p);
        const auto key = reinterpret_cast<uintptr_t>(type);
        Slot& s = slots[((key >> 3) ^ (key >> 7)) & (kSlots - 1)];
        if (s.type != type) {
            T* t = dynamic_cast<T*>(p);
            s.type = type;
            s.is = t != nullptr;
            return t;
        }
        return s.is ? static_cast<T*>(p) : nullptr;
    }
}

}  // namespace miasto
