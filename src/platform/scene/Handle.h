// Generational handles: every object and component owns a slot; destroying it marks the slot dead at
// once, so every handle to it reads as none from that call on, even before the teardown at the end
// of the frame. A freed slot is reused with a new generation, so stale handles never alias.
#pragma once

#include <cstdint>
#include <vector>

namespace miasto {

struct Handle {
    uint32_t index = 0;  // 0 is none
    uint32_t generation = 0;
    constexpr bool operator==(const Handle&) const = default;
    constexpr explicit operator bool() const { return index != 0; }
};

class HandleTable {
public:
    // Inline: every reference reads through it, many times a frame.
    static HandleTable& instance() {
        static HandleTable table;
        return table;
    }

    Handle add(void* target);
    void kill(Handle h);     // reads as none from now on; slot kept until release
    void release(Handle h);  // slot can be reused
    void* get(Handle h) const {
        if (h.index == 0 || h.index >= m_slots.size()) return nullptr;
        const Slot& s = m_slots[h.index];
        return (s.generation == h.generation && s.alive) ? s.target : nullptr;
    }

private:
    struct Slot {
        void* target = nullptr;
        uint32_t generation = 1;
        bool alive = false;
    };
    HandleTable() { m_slots.resize(1); }
    std::vector<Slot> m_slots;
    std::vector<uint32_t> m_free;
};

}  // namespace miasto
