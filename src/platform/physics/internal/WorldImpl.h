// The world's private state: the Bullet world, the records behind the handles, and the helpers
// the world's source files share.
//
// A body is one btRigidBody whose shape is its solid, enabled colliders (the collider's own
// shape when there is one at the centre of mass, else a compound). Fixed colliders, triggers and
// movers each have a btCollisionObject of their own; triggers under a body follow it after each
// step. The Bullet transform of a body sits at its centre of mass.
#pragma once

#include "platform/physics/CharacterMover.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/internal/BulletMath.h"
#include "platform/physics/internal/ContactTracker.h"
#include "platform/physics/internal/DynamicsWorld.h"
#include "platform/physics/internal/ObjectTag.h"
#include "platform/physics/internal/SlotArray.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include <functional>
#include <memory>
#include <vector>

namespace miasto {

namespace detail {

constexpr uint32_t kNoSlot = 0xffffffffu;

struct ColliderRec {
    ShapeDesc shape;
    BodyId body;
    Vec3 position;  // frame: world, or relative to the body's origin
    Quat rotation;
    Vec3 center;
    bool isTrigger = false;
    bool enabled = true;
    int layer = 0;
    uint64_t userData = 0;
    MoverId mover;        // set when this is a mover's capsule
    uint32_t serial = 0;  // creation order

    std::unique_ptr<btStridingMeshInterface> meshData;
    std::unique_ptr<btCollisionShape> btShape;
    std::unique_ptr<btCollisionObject> object;  // fixed colliders, triggers and movers
    std::unique_ptr<ObjectTag> tag;
    bool inWorld = false;

    bool hasOwnObject() const { return !body || isTrigger || mover; }
};

struct BodyRec {
    BodyType type = BodyType::Dynamic;
    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    uint32_t constraints = 0;
    bool automaticCenterOfMass = true;
    Vec3 centerOfMass;  // the one in force, local
    bool canSleep = true;
    uint64_t userData = 0;

    std::vector<uint32_t> colliders;  // every collider under it, in creation order
    std::vector<uint32_t> children;   // the solid ones, by compound child index
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<ObjectTag> tag;
    bool hasTriggers = false;
};

}  // namespace detail

struct PhysicsWorld::Impl {
    explicit Impl(const PhysicsSettings& s);
    ~Impl();

    PhysicsWorld* owner = nullptr;
    PhysicsSettings settings;
    LayerMatrix matrix;

    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<detail::PairDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<detail::DynamicsWorld> world;
    std::unique_ptr<btOverlapFilterCallback> filter;
    btEmptyShape emptyShape;

    detail::SlotArray<detail::ColliderRec, ColliderId> colliders;
    detail::SlotArray<detail::BodyRec, BodyId> bodies;
    detail::SlotArray<std::unique_ptr<CharacterMover>, MoverId> movers;
    uint32_t nextSerial = 1;
    uint64_t steps = 0;

    detail::ContactTracker contacts;
    std::vector<ContactEvent> events;

    // While a step or a move runs, removals wait here.
    int busy = 0;
    std::vector<std::function<void()>> deferred;
    void deferOrRun(std::function<void()> fn);
    void runDeferred();

    // Counts changes that could put a fixed solid where it was not (one added, moved, reshaped or
    // turned solid, a static body changed, the layer matrix changed): a mover whose start was
    // clean and which only moved itself since, among fixed solids only, needs no overlap check.
    uint64_t fixedSolidChanges = 0;
    // Off for measuring and for tests that compare the two: every move checks its start.
    bool skipCleanStarts = true;
    uint64_t skippedStartChecks = 0;
    uint64_t replayedMoves = 0;

    std::vector<uint32_t> triggerBodies;  // bodies with triggers to carry along
    bool triggerBodiesDirty = false;

    // Records
    detail::BodyRec* body(BodyId id) { return bodies.get(id); }
    const detail::BodyRec* body(BodyId id) const { return bodies.get(id); }
    detail::ColliderRec* collider(ColliderId id) { return colliders.get(id); }
    const detail::ColliderRec* collider(ColliderId id) const { return colliders.get(id); }

    // Poses
    btTransform bodyOrigin(const detail::BodyRec& b) const;
    void setBodyOrigin(detail::BodyRec& b, const btTransform& origin, bool teleport);
    btTransform colliderFrame(const detail::ColliderRec& c) const;  // local frame times centre
    btTransform colliderWorld(const detail::ColliderRec& c) const;

    // Rebuilding after a change
    std::unique_ptr<btCollisionShape> makeShape(detail::ColliderRec& c);
    void rebuildBody(uint32_t bodySlot);
    void applyBodyType(detail::BodyRec& b);
    void applyDamping(detail::BodyRec& b);
    void refreshCollider(uint32_t colliderSlot);  // re-adds its own object and its body
    void reshape(uint32_t colliderSlot);          // a new Bullet shape from its ShapeDesc
    void addOwnObject(detail::ColliderRec& c);
    void removeOwnObject(detail::ColliderRec& c);
    void syncTriggers(detail::BodyRec& b);
    void syncAllTriggers();
    void refilterAll();

    // Queries
    uint32_t colliderSlotOf(const btCollisionObject* o, int childIndex) const;
    bool objectPasses(const detail::ObjectTag& tag, const QueryFilter& f) const;
    bool colliderPasses(uint32_t slot, const QueryFilter& f) const;
    RaycastHit makeHit(uint32_t slot, Vec3 point, Vec3 normal, float distance) const;
};

}  // namespace miasto
