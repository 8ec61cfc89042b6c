// The 3D physics world: rigid bodies and colliders behind generational handles, triggers and
// contact events collected after each step, queries, and capsule character movers.
//
// Rules the rest of the game relies on:
// - step() runs one fixed step; no game code runs inside it. Its trigger and collision events
//   queue up until takeEvents(): trigger events first, then collisions, each as enters, stays,
//   exits, ordered by the colliders' creation.
// - A pair of two immovable colliders (neither under a dynamic or kinematic body nor a mover)
//   reports nothing; colliders of one body never meet each other. Collision events need a
//   dynamic side; a collision pair of two sleeping bodies stays quiet until one wakes.
// - Removing or disabling a collider that was in a pair gives that pair's exit at the next step.
// - Poses and sizes are in world units; the caller applies object scale before passing sizes.
#pragma once

#include "platform/physics/LayerMatrix.h"
#include "platform/physics/PhysicsTypes.h"

#include <memory>
#include <optional>
#include <vector>

namespace miasto {

class WheelCollider;

class CharacterMover;
struct MoverDesc;

class PhysicsWorld {
public:
    explicit PhysicsWorld(const PhysicsSettings& settings = {});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    const PhysicsSettings& settings() const;
    void setGravity(Vec3 gravity);
    void setFixedDeltaTime(float seconds);
    const LayerMatrix& layerMatrix() const;
    // Re-filters every pair; pairs that stop colliding end with an exit at the next step.
    void setLayerMatrix(const LayerMatrix& matrix);

    void step();
    // The events raised since the last call, in delivery order.
    std::vector<ContactEvent> takeEvents();
    // Hands over now the exits of pairs ended by removals since the last step, which would
    // otherwise come with the next step: for colliders whose owners are about to go.
    void flushEndedPairs();
    uint64_t stepCount() const;
    // A mover's move first checks that it does not start inside something, unless it starts where
    // its own last move left it, among nothing but fixed solids unchanged since a clean check.
    // Switching that off (for measuring, and for tests that compare) checks every start.
    void setSkipCleanStarts(bool on);
    uint64_t skippedStartChecks() const;
    uint64_t replayedMoves() const;  // moves that took the last outcome of a move asked just the same
    // A trigger's pair whose two sides have not moved since the last step keeps the contacts it
    // has, as looking at it again would. Switching that off (for measuring, and for tests that
    // compare) looks at every pair every step.
    void setLeaveStillTriggerPairs(bool on);
    uint64_t stillTriggerPairsLeft() const;

    // Bodies
    BodyId createBody(const BodyDesc& desc);
    void destroyBody(BodyId id);  // its colliders stay, fixed in the world where they are
    bool isValid(BodyId id) const;

    BodyType bodyType(BodyId id) const;
    void setBodyType(BodyId id, BodyType type);
    Vec3 bodyPosition(BodyId id) const;
    Quat bodyRotation(BodyId id) const;
    // Teleports; velocities are kept.
    void setBodyPose(BodyId id, Vec3 position, const Quat& rotation);
    // Kinematic bodies: reach this pose by the end of the next step, pushing what is in the way.
    void moveBody(BodyId id, Vec3 position, const Quat& rotation);
    Vec3 velocity(BodyId id) const;
    void setVelocity(BodyId id, Vec3 v);
    Vec3 angularVelocity(BodyId id) const;
    void setAngularVelocity(BodyId id, Vec3 w);
    Vec3 pointVelocity(BodyId id, Vec3 worldPoint) const;
    float mass(BodyId id) const;
    void setMass(BodyId id, float mass);
    float drag(BodyId id) const;
    void setDrag(BodyId id, float drag);
    float angularDrag(BodyId id) const;
    void setAngularDrag(BodyId id, float drag);
    bool useGravity(BodyId id) const;
    void setUseGravity(BodyId id, bool on);
    uint32_t constraints(BodyId id) const;
    void setConstraints(BodyId id, uint32_t flags);
    Vec3 centerOfMass(BodyId id) const;  // local
    void setCenterOfMass(BodyId id, Vec3 local);
    void resetCenterOfMass(BodyId id);
    Vec3 worldCenterOfMass(BodyId id) const;
    void addForce(BodyId id, Vec3 force, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(BodyId id, Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    void addTorque(BodyId id, Vec3 torque, ForceMode mode = ForceMode::Force);
    bool isSleeping(BodyId id) const;
    void sleep(BodyId id);
    void wakeUp(BodyId id);
    uint64_t bodyUserData(BodyId id) const;

    // Colliders
    ColliderId createCollider(const ColliderDesc& desc);  // none for a mesh under a body
    void destroyCollider(ColliderId id);
    bool isValid(ColliderId id) const;
    BodyId colliderBody(ColliderId id) const;
    MoverId colliderMover(ColliderId id) const;
    uint64_t colliderUserData(ColliderId id) const;
    bool colliderEnabled(ColliderId id) const;
    void setColliderEnabled(ColliderId id, bool on);
    bool isTrigger(ColliderId id) const;
    void setTrigger(ColliderId id, bool on);
    int colliderLayer(ColliderId id) const;
    void setColliderLayer(ColliderId id, int layer);
    // A new shape and centre; the body's mass properties follow.
    void setColliderShape(ColliderId id, const ShapeDesc& shape, Vec3 center);
    // The collider's frame: world pose when fixed, else relative to its body. Teleports.
    void setColliderPose(ColliderId id, Vec3 position, const Quat& rotation);
    Bounds colliderBounds(ColliderId id) const;  // world box around the shape

    // Capsule character movers; see CharacterMover.h.
    MoverId createMover(const MoverDesc& desc);
    void destroyMover(MoverId id);
    CharacterMover* mover(MoverId id);  // nullptr when stale; do not keep across frames

    // Queries. Trigger volumes are seen unless the filter says otherwise.
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                      const QueryFilter& filter = {}) const;
    std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                       const QueryFilter& filter = {}) const;
    // Colliders touching the sphere, in creation order.
    std::vector<ColliderId> overlapSphere(Vec3 center, float radius, const QueryFilter& filter = {}) const;
    // The same answer restricted to the candidates, tested one by one: cheap for a large sphere
    // when only a few colliders matter. Stale or removed candidates are skipped.
    std::vector<ColliderId> overlapSphereAmong(Vec3 center, float radius, std::span<const ColliderId> candidates,
                                               const QueryFilter& filter = {}) const;
    std::optional<RaycastHit> sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                         const QueryFilter& filter = {}) const;
    // A capsule between the centres of its two end spheres.
    std::optional<RaycastHit> capsuleCast(Vec3 point1, Vec3 point2, float radius, Vec3 direction, float maxDistance,
                                          const QueryFilter& filter = {}) const;

    // The wheels' part of a physics step, before the world moves: every wheel casts its
    // suspension ray and the wheels of each body are solved together (WheelStep.cpp).
    void stepWheels(const std::vector<WheelCollider*>& wheels, float h);

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

}  // namespace miasto
