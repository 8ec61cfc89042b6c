// Plain types of the 3D physics world: handles, descriptions, query hits and contact events.
// Nothing here includes Bullet.
#pragma once

#include "platform/core/Math.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace miasto {

// A slot index plus the slot's generation: once the thing is destroyed its handle reads as none.
template <class Tag> struct PhysicsHandle {
    uint32_t index = 0;  // slot + 1; 0 is none
    uint32_t generation = 0;
    explicit operator bool() const { return index != 0; }
    bool operator==(const PhysicsHandle&) const = default;
};
struct BodyTag;
struct ColliderTag;
struct MoverTag;
using BodyId = PhysicsHandle<BodyTag>;
using ColliderId = PhysicsHandle<ColliderTag>;
using MoverId = PhysicsHandle<MoverTag>;

constexpr int kLayerCount = 32;
constexpr uint32_t kAllLayers = 0xffffffffu;

enum class BodyType : uint8_t { Dynamic, Kinematic, Static };

// How a force argument turns into a change of velocity over one step of length h:
// Force Δv = F·h/m, Acceleration Δv = a·h, Impulse Δv = J/m, VelocityChange Δv = v.
enum class ForceMode : uint8_t { Force, Acceleration, Impulse, VelocityChange };
inline auto enumNames(ForceMode) { return std::array{"Force", "Acceleration", "Impulse", "VelocityChange"}; }

// Freeze flags, combinable.
enum RigidbodyConstraints : uint32_t {
    ConstraintsNone = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

struct PhysicsSettings {
    Vec3 gravity{0, -9.81f, 0};    // units/s²
    float fixedDeltaTime = 0.02f;  // seconds per step
};

struct BodyDesc {
    BodyType type = BodyType::Dynamic;
    Vec3 position;  // the owning object's origin, world
    Quat rotation;
    Vec3 velocity;              // units/s
    Vec3 angularVelocity;       // radians/s
    float mass = 1;             // kg; dynamic bodies only
    float drag = 0;             // 1/s: each step v *= max(0, 1 - drag·h)
    float angularDrag = 0.05f;  // 1/s, the same rule for angular velocity
    bool useGravity = true;
    uint32_t constraints = ConstraintsNone;  // RigidbodyConstraints flags
    bool automaticCenterOfMass = true;       // from the colliders' volumes
    Vec3 centerOfMass;                       // local; used when automaticCenterOfMass is false
    bool canSleep = true;
    uint64_t userData = 0;
};

enum class ShapeType : uint8_t { Box, Sphere, Capsule, Mesh };

// Triangles of a static mesh: three indices per triangle.
struct TriangleMesh {
    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices;
};

struct ShapeDesc {
    ShapeType type = ShapeType::Box;
    Vec3 size{1, 1, 1};                        // box: full extents
    float radius = 0.5f;                       // sphere, capsule
    float height = 2;                          // capsule: full height, caps included (never below 2·radius)
    int axis = 1;                              // capsule: 0 x, 1 y, 2 z
    std::shared_ptr<const TriangleMesh> mesh;  // mesh: static colliders only
};

struct ColliderDesc {
    ShapeDesc shape;
    BodyId body;    // none: a collider fixed in the world
    Vec3 position;  // the collider's frame: world pose, or pose relative to the body's origin
    Quat rotation;
    Vec3 center;  // shape centre within that frame
    bool isTrigger = false;
    bool enabled = true;
    int layer = 0;  // 0..31
    uint64_t userData = 0;
};

// Which colliders a query sees.
struct QueryFilter {
    uint32_t layerMask = kAllLayers;
    bool includeTriggers = true;
    std::span<const BodyId> ignoreBodies;         // e.g. the caster's own body
    std::span<const ColliderId> ignoreColliders;  // e.g. the caster's own hierarchy
};

struct RaycastHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    ColliderId collider;
    BodyId body;            // none for colliders fixed in the world and movers
    uint64_t userData = 0;  // the collider's
};

struct Bounds {
    Vec3 min, max;
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
};

enum class ContactPhase : uint8_t { Enter, Stay, Exit };

struct ContactPoint {
    Vec3 point;
    Vec3 normal;           // from b towards a
    float separation = 0;  // negative while penetrating
    float impulse = 0;     // normal impulse the solver applied this step
};

// One pair's enter, stay or exit. a was created before b. A trigger pair has at least one
// trigger; a collision pair has none and carries its contact points.
struct ContactEvent {
    ContactPhase phase = ContactPhase::Enter;
    bool trigger = false;
    ColliderId a, b;
    uint64_t userA = 0, userB = 0;        // the colliders' user data, kept for exits of removed ones
    bool moverA = false, moverB = false;  // whether the collider is a mover's capsule
    uint8_t contactCount = 0;
    std::array<ContactPoint, 4> contacts{};
};

}  // namespace miasto
