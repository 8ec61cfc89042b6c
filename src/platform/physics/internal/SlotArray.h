// Records in reusable slots; a handle carries the slot's generation so a stale one finds nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/Assert.h"

namespace miasto::detail {

// Owns the records by value. Adding one may grow the storage and move them all, so a pointer or
// reference must not be kept across add; keep the handle.
template <class Rec, class Id> class SlotArray {
public:
    Id add(Rec&& rec) {
        uint32_t slot;
        if (!m_free.empty()) {
            slot = m_free.back();
            m_free.pop_back();
        } else {
            slot = uint32_t(m_slots.size());
            m_slots.emplace_back();
        }
        Slot& s = m_slots[slot];
        s.rec.emplace(std::move(rec));
        // The index is the slot plus one, so slot 4 gives index 5 and index 0 is free to mean no
        // record.
        return Id{slot + 1, s.generation};
    }

    Rec* get(Id id) {
        if (id.index == 0 || id.index > m_slots.size()) return nullptr;
        Slot& s = m_slots[id.index - 1];
        return (s.rec && s.generation == id.generation) ? &*s.rec : nullptr;
    }
    const Rec* get(Id id) const { return const_cast<SlotArray*>(this)->get(id); }
    // A record the caller knows is live: just added, or held by a live owner.
    Rec& ref(Id id) {
        Rec* r = get(id);
        MIASTO_ASSERT(r, "a physics handle its owner holds went stale");
        return *r;
    }
    const Rec& ref(Id id) const { return const_cast<SlotArray*>(this)->ref(id); }

    // Unchecked: the slot must be live, or the empty optional is read.
    Rec& at(uint32_t slot) { return *m_slots[slot].rec; }
    const Rec& at(uint32_t slot) const { return *m_slots[slot].rec; }
    bool live(uint32_t slot) const { return slot < m_slots.size() && m_slots[slot].rec.has_value(); }
    Id idOf(uint32_t slot) const { return Id{slot + 1, m_slots[slot].generation}; }
    // Counts freed slots too, so it bounds a scan by slot but is not the number of live records.
    uint32_t size() const { return uint32_t(m_slots.size()); }

    void remove(Id id) {
        if (!get(id)) return;
        Slot& s = m_slots[id.index - 1];
        s.rec.reset();
        // Raising the generation makes every handle to the old record stale before the slot is
        // reused. On overflow it skips 0 and goes back to 1.
        if (++s.generation == 0) s.generation = 1;
        m_free.push_back(id.index - 1);
    }

    template <class F> void forEach(F&& f) {
        for (uint32_t i = 0; i < m_slots.size(); ++i)
            if (m_slots[i].rec) f(i, *m_slots[i].rec);
    }

private:
    struct Slot {
        std::optional<Rec> rec;
        uint32_t generation = 1;
    };
    std::vector<Slot> m_slots;
    std::vector<uint32_t> m_free;
};

}  // namespace miasto::detail
