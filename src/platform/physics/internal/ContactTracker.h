// Turns Bullet's contact manifolds into enter, stay and exit events after each step.
#pragma once

#include "platform/physics/PhysicsWorld.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace miasto::detail {

class ContactTracker {
public:
    // Reads the manifolds of the step just run and appends its events in delivery order.
    void update(PhysicsWorld::Impl& w, std::vector<ContactEvent>& out);
    // The collider leaves all its pairs now; their exits come with the next update.
    void endPairsOf(uint32_t colliderSlot);
    // Appends the exits waiting from endPairsOf now.
    void flushEnded(std::vector<ContactEvent>& out);
    size_t pairCount() const { return m_pairs.size(); }

private:
    struct Pair {
        uint64_t key = 0;  // serials, lower one high
        ColliderId a, b;
        uint64_t userA = 0, userB = 0;
        bool moverA = false, moverB = false;
        uint32_t slotA = 0, slotB = 0;
        uint64_t lastSeen = 0;
        bool trigger = false;
        bool entered = false;
        bool touching = false;
        uint8_t count = 0;
        std::array<ContactPoint, 4> contacts{};
    };
    Pair& pairFor(PhysicsWorld::Impl& w, uint32_t slot0, uint32_t slot1, uint64_t step);
    void removeAt(size_t i);
    static ContactEvent eventOf(const Pair& p, ContactPhase phase);

    std::vector<Pair> m_pairs;
    std::unordered_map<uint64_t, uint32_t> m_index;
    std::vector<std::pair<uint64_t, ContactEvent>> m_pendingExits;
    std::vector<std::pair<uint64_t, ContactEvent>> m_buckets[6];
};

}  // namespace miasto::detail
