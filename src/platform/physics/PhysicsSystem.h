// The scene's physics: keeps the world in step with the physics components, runs the fixed step,
// writes dynamic bodies' poses back to their objects and delivers trigger and collision
// notifications to the components of both objects.
//
// Every step it first reads what changed since the last one: components switched on or off
// (disabled, deactivated or destroyed ones leave the world, which ends their pairs with an
// exit at this step), fields written by code or scripts, and transforms written by anyone
// (a write teleports the body, collider or mover). A collider torn down before the next step
// gives its exits at once, while it still exists to be handed over.
#pragma once

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/World2D.h"
#include "platform/scene/LayerMask.h"
#include "platform/scene/SceneSystem.h"

#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace miasto {

class Collider;
class Rigidbody;
class ShapeCollider;
class CharacterController;
class CharacterMover;
class WheelCollider;

struct RaycastInfo {
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's body; may be none
    GameObject* gameObject() const;  // the collider's object
};

class PhysicsSystem : public SceneSystem {
public:
    static constexpr float kInfinity = 1e5f;

    explicit PhysicsSystem(Scene& scene);
    ~PhysicsSystem() override;
    static PhysicsSystem* of(Scene& scene);

    PhysicsWorld& world() { return m_world; }
    World2D& world2D() { return m_world2D; }

    void physicsStep(float h) override;
    void onComponentRemoved(Component& c) override;

    // Queries; `ignore` hides an object's hierarchy, e.g. the caster's own.
    std::optional<RaycastInfo> raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                       LayerMask mask = LayerMask::all(), bool includeTriggers = true,
                                       const GameObject* ignore = nullptr);
    std::vector<RaycastInfo> raycastAll(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                        LayerMask mask = LayerMask::all(), bool includeTriggers = true,
                                        const GameObject* ignore = nullptr);
    // Colliders touching the sphere, in the order they entered the world.
    std::vector<Collider*> overlapSphere(Vec3 center, float radius, LayerMask mask = LayerMask::all(),
                                         bool includeTriggers = true);
    // The same, but only the candidates can be found (each tested on its own).
    std::vector<Collider*> overlapSphereAmong(Vec3 center, float radius, std::span<Collider* const> candidates,
                                              LayerMask mask = LayerMask::all(), bool includeTriggers = true);
    // The same among the colliders of the live objects with the tag and of everything below them
    // (switched-off parts included), in that order. The list is gathered again only when the
    // tagged objects or the scene's structure change, so many askers a frame share one walk.
    std::vector<Collider*> overlapSphereAmongTagged(Vec3 center, float radius, const std::string& tag,
                                                    LayerMask mask = LayerMask::all(), bool includeTriggers = true);
    std::optional<RaycastInfo> sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                          LayerMask mask = LayerMask::all(), bool includeTriggers = true,
                                          const GameObject* ignore = nullptr);
    std::optional<RaycastInfo> capsuleCast(Vec3 point1, Vec3 point2, float radius, Vec3 direction, float maxDistance,
                                           LayerMask mask = LayerMask::all(), bool includeTriggers = true,
                                           const GameObject* ignore = nullptr);

    // For the components.
    void add(Rigidbody& rb);
    void add(ShapeCollider& c);
    void add(CharacterController& cc);
    void add(WheelCollider& w);
    void sync(Rigidbody& rb);
    void sync(ShapeCollider& c);
    void sync(CharacterController& cc);
    uint32_t move(CharacterController& cc, Vec3 motion);
    static Rigidbody* rigidbodyOf(Collider* c);
    static Rigidbody* rigidbodyOfShape(ShapeCollider* c);

private:
    void syncSettings();
    void writeBack();
    void deliver(const std::vector<ContactEvent>& events);
    void deliverEnded();
    ColliderDesc colliderDesc(ShapeCollider& c, Rigidbody* rb) const;
    MoverDesc moverDesc(CharacterController& cc) const;
    void followHeading(CharacterController& cc, CharacterMover& m);
    QueryFilter filter(LayerMask mask, bool includeTriggers, const GameObject* ignore,
                       std::vector<ColliderId>& ignored) const;
    RaycastInfo info(const RaycastHit& h) const;
    template <class T> static void removeFrom(std::vector<T*>& list, T* item);
    std::vector<Collider*> overlapAmong(Vec3 center, float radius, std::vector<ColliderId>& ids, LayerMask mask,
                                        bool includeTriggers);
    void addIdOf(Collider* c, std::vector<ColliderId>& ids);

    // What overlapSphereAmongTagged gathered for one tag, and what it was gathered from.
    struct TaggedColliders {
        uint64_t structureVersion = 0;
        std::vector<GameObject*> objects;
        std::vector<Collider*> colliders;
    };

    Scene& m_scene;
    PhysicsWorld m_world;
    World2D m_world2D;
    std::vector<Rigidbody*> m_bodies;
    std::vector<ShapeCollider*> m_colliders;
    std::vector<CharacterController*> m_movers;
    std::vector<WheelCollider*> m_wheels;
    bool m_bodiesChanged = false;
    std::unordered_map<std::string, TaggedColliders> m_tagged;
};

}  // namespace miasto
