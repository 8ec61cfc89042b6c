/*
 * Each update reads the manifolds into one Pair per two colliders, then walks all the Pairs to
 * decide which entered, stayed or ended. A Pair keeps what its events need, so endPairsOf can
 * build an exit without the collider's record; such exits wait in m_pendingExits for the next
 * update or flushEnded. m_index maps a pair's key to its place in m_pairs, so the two have to
 * change together. A collider's pairs must be ended while its slot is live, because update may
 * look the slot up again.
 */
#include "platform/physics/internal/ContactTracker.h"

#include "platform/physics/internal/WorldImpl.h"

#include <algorithm>

namespace miasto::detail {

namespace {
// A collider with its own object in the world answers for itself; otherwise its body does. With
// neither it counts as awake, so its pair ends normally.
bool asleep(const PhysicsWorld::Impl& w, uint32_t slot) {
    const ColliderRec& c = w.colliders.at(slot);
    if (c.inWorld) return !c.object->isActive();
    const BodyRec* b = w.body(c.body);
    return b && !b->body->isActive();
}

// Bucket order: trigger enters, stays, exits, then the same for collisions.
int bucketOf(bool trigger, ContactPhase phase) { return (trigger ? 0 : 3) + int(phase); }
}  // namespace

ContactEvent ContactTracker::eventOf(const Pair& p, ContactPhase phase) {
    ContactEvent e;
    e.phase = phase;
    e.trigger = p.trigger;
    e.a = p.a;
    e.b = p.b;
    e.userA = p.userA;
    e.userB = p.userB;
    e.moverA = p.moverA;
    e.moverB = p.moverB;
    // An exit carries no contacts: those stored in the pair belong to an earlier step.
    if (phase != ContactPhase::Exit) {
        e.contactCount = p.count;
        e.contacts = p.contacts;
    }
    return e;
}

ContactTracker::Pair& ContactTracker::pairFor(PhysicsWorld::Impl& w, uint32_t slot0, uint32_t slot1, uint64_t step) {
    const ColliderRec* c0 = &w.colliders.at(slot0);
    const ColliderRec* c1 = &w.colliders.at(slot1);
    if (c1->serial < c0->serial) {
        std::swap(c0, c1);
        std::swap(slot0, slot1);
    }
    // The key does not depend on the order Bullet gives the two sides: serials 7 and 3, or 3 and
    // 7, both give 3 in the high half and 7 in the low half. Sorting by key therefore orders
    // events by the lower serial first.
    const uint64_t key = (uint64_t(c0->serial) << 32) | c1->serial;
    // The index stored here is right only because a fresh pair is pushed to the end of m_pairs
    // just below.
    auto [it, fresh] = m_index.try_emplace(key, uint32_t(m_pairs.size()));
    if (fresh) {
        Pair p;
        p.key = key;
        p.a = w.colliders.idOf(slot0);
        p.b = w.colliders.idOf(slot1);
        p.userA = c0->userData;
        p.userB = c1->userData;
        p.moverA = bool(c0->mover);
        p.moverB = bool(c1->mover);
        p.slotA = slot0;
        p.slotB = slot1;
        p.trigger = c0->isTrigger || c1->isTrigger;
        m_pairs.push_back(p);
    }
    Pair& p = m_pairs[it->second];
    // The first sighting in a step clears the last step's contacts; further manifolds of the same
    // pair in that step add to what is there.
    if (p.lastSeen != step) {
        p.lastSeen = step;
        p.touching = false;
        p.count = 0;
    }
    return p;
}

// The last pair fills the gap, so removal is cheap but changes the order. A caller that is
// iterating must look at index i again instead of moving on.
void ContactTracker::removeAt(size_t i) {
    m_index.erase(m_pairs[i].key);
    if (i + 1 != m_pairs.size()) {
        m_pairs[i] = m_pairs.back();
        m_index[m_pairs[i].key] = uint32_t(i);
    }
    m_pairs.pop_back();
}

void ContactTracker::endPairsOf(uint32_t slot) {
    for (size_t i = 0; i < m_pairs.size();) {
        const Pair& p = m_pairs[i];
        if (p.slotA == slot || p.slotB == slot) {
            // The exit is copied out before removeAt overwrites the pair. A pair that never
            // reported an enter gets no exit.
            if (p.entered) m_pendingExits.emplace_back(p.key, eventOf(p, ContactPhase::Exit));
            removeAt(i);
        } else {
            ++i;
        }
    }
}

void ContactTracker::flushEnded(std::vector<ContactEvent>& out) {
    // Triggers come first and then rising keys, the same order update gives its exits.
    std::sort(m_pendingExits.begin(), m_pendingExits.end(), [](const auto& x, const auto& y) {
        return x.second.trigger > y.second.trigger || (x.second.trigger == y.second.trigger && x.first < y.first);
    });
    for (auto& e : m_pendingExits) out.push_back(e.second);
    m_pendingExits.clear();
}

void ContactTracker::update(PhysicsWorld::Impl& w, std::vector<ContactEvent>& out) {
    const uint64_t step = w.steps;
    btCollisionDispatcher& dispatcher = *w.dispatcher;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (!tagOf(o0) || !tagOf(o1)) continue;
        // Two sleeping sides: nothing changed since they fell asleep (see the exit pass below).
        if (!o0->isActive() && !o1->isActive()) continue;
        // One manifold between compound bodies can hold points of several collider pairs, so the
        // pair is looked up again whenever the slots change. pairFor may grow m_pairs, which makes
        // earlier Pair references invalid; p is replaced at each call for that reason.
        Pair* p = nullptr;
        uint32_t last0 = kNoSlot, last1 = kNoSlot;
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            const uint32_t s0 = w.colliderSlotOf(o0, pt.m_index0);
            const uint32_t s1 = w.colliderSlotOf(o1, pt.m_index1);
            if (s0 == kNoSlot || s1 == kNoSlot || s0 == s1) continue;
            if (s0 != last0 || s1 != last1) {
                p = &pairFor(w, s0, s1, step);
                last0 = s0;
                last1 = s1;
            }
            const float separation = pt.getDistance();
            // A trigger needs real overlap, so a point at separation 0.01 does not count. For a
            // solid pair any contact point counts, even one with a small gap.
            if (p->trigger) {
                if (separation <= 0) p->touching = true;
                continue;
            }
            p->touching = true;
            if (p->count < p->contacts.size()) {
                // Bullet's normal points from its second object towards its first. It is negated
                // when the pair's a is the second, so the reported normal points from b towards a
                // in either case.
                const bool aFirst = p->slotA == s0;
                const btVector3 n = aFirst ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
                ContactPoint& c = p->contacts[p->count++];
                c.point = fromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
                c.normal = fromBt(n);
                c.separation = separation;
                c.impulse = pt.getAppliedImpulse();
            }
        }
    }

    for (auto& b : m_buckets) b.clear();
    for (size_t i = 0; i < m_pairs.size();) {
        Pair& p = m_pairs[i];
        if (p.lastSeen == step && p.touching) {
            if (!p.entered) {
                p.entered = true;
                m_buckets[bucketOf(p.trigger, ContactPhase::Enter)].emplace_back(p.key,
                                                                                 eventOf(p, ContactPhase::Enter));
            } else {
                m_buckets[bucketOf(p.trigger, ContactPhase::Stay)].emplace_back(p.key, eventOf(p, ContactPhase::Stay));
            }
            ++i;
        } else if (!p.trigger && p.entered && asleep(w, p.slotA) && asleep(w, p.slotB)) {
            ++i;  // a sleeping pair keeps touching, quietly
        } else {
            // A pair can be dropped without having entered, such as a trigger whose points all had
            // a positive separation.
            if (p.entered)
                m_buckets[bucketOf(p.trigger, ContactPhase::Exit)].emplace_back(p.key, eventOf(p, ContactPhase::Exit));
            removeAt(i);
        }
    }
    for (auto& e : m_pendingExits) m_buckets[bucketOf(e.second.trigger, ContactPhase::Exit)].push_back(std::move(e));
    m_pendingExits.clear();

    for (auto& bucket : m_buckets) {
        // Manifold order and the swaps in removeAt leave the pairs in no useful order; sorting by
        // key makes delivery independent of both.
        std::sort(bucket.begin(), bucket.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
        for (auto& e : bucket) out.push_back(e.second);
    }
}

}  // namespace miasto::detail
