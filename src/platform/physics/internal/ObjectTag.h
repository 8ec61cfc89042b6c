// What the world knows about each Bullet object it adds, reached through the object's user
// pointer: enough to filter pairs and queries without touching the records.
#pragma once

#include "platform/physics/LayerMatrix.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include <cstdint>

namespace miasto::detail {

struct ObjectTag {
    enum class Kind : uint8_t { Collider, Body };
    Kind kind = Kind::Collider;
    uint32_t slot = 0;       // collider slot, or body slot
    uint32_t owner = 0;      // objects of one owner (a body and its parts, a mover) never meet; 0: none
    uint32_t layerMask = 0;  // a collider's layer bit; for a body, the bits of its solid colliders
    bool trigger = false;
    bool dynamic = false;  // under a dynamic body
    bool movable = false;  // under a dynamic or kinematic body, or a mover

    // Kept by DynamicsWorld: a pose write waits for its bounds; the pose, shape and pair search
    // of the last bounds set.
    bool boundsQueued = false;
    uint64_t boundsSearch = 0;
    btTransform boundsPose;
    const btCollisionShape* boundsShape = nullptr;

    // Kept by PairDispatcher: the pose and shape at the last step that looked at the object's
    // trigger pairs, and whether they had changed since the step before it.
    mutable uint64_t pairStep = 0;
    mutable bool pairMoved = true;
    mutable btTransform pairPose;
    mutable const btCollisionShape* pairShape = nullptr;
};

inline const ObjectTag* tagOf(const btCollisionObject* o) { return static_cast<const ObjectTag*>(o->getUserPointer()); }

// Whether two objects may form a pair at all: not of one owner, at least one movable, a
// solid pair only with a dynamic side, and layers that collide.
inline bool pairAllowed(const ObjectTag& a, const ObjectTag& b, const LayerMatrix& m) {
    if (a.owner != 0 && a.owner == b.owner) return false;
    if (!a.movable && !b.movable) return false;
    if (!a.trigger && !b.trigger && !a.dynamic && !b.dynamic) return false;
    return m.anyCollide(a.layerMask, b.layerMask);
}

}  // namespace miasto::detail
