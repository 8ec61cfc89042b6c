/*
 * Manages slot reuse: add prefers a freed slot to growing the table, and release retires the old
 * generation.
 */
#include "platform/scene/Handle.h"

namespace miasto {

Handle HandleTable::add(void* target) {
    uint32_t index;
    if (!m_free.empty()) {
        index = m_free.back();
        m_free.pop_back();
    } else {
        index = static_cast<uint32_t>(m_slots.size());
        m_slots.emplace_back();
    }
    Slot& s = m_slots[index];
    s.target = target;
    s.alive = true;
    return {index, s.generation};
}

void HandleTable::kill(Handle h) {
    if (h.index == 0 || h.index >= m_slots.size()) return;
    Slot& s = m_slots[h.index];
    if (s.generation == h.generation) s.alive = false;
}

void HandleTable::release(Handle h) {
    if (h.index == 0 || h.index >= m_slots.size()) return;
    Slot& s = m_slots[h.index];
    // Stops a second release of the same handle, which would put the index on m_free twice and let
    // two targets share a slot.
    if (s.generation != h.generation) return;
    s.alive = false;
    s.target = nullptr;
    // After handle {3, 1} is released, slot 3 is next handed out as {3, 2}, so the old handle no
    // longer matches.
    ++s.generation;
    m_free.push_back(h.index);
}

}  // namespace miasto
