// The small 2D world a few game checks use: bodies with velocity, circle and box colliders and
// ray casts. It is separate from the 3D world and empty unless something adds to it.
#pragma once

#include "platform/core/Math.h"
#include "platform/physics/PhysicsTypes.h"

#include <memory>
#include <optional>

namespace miasto {

struct Body2DTag;
struct Collider2DTag;
using Body2DId = PhysicsHandle<Body2DTag>;
using Collider2DId = PhysicsHandle<Collider2DTag>;

struct Body2DDesc {
    BodyType type = BodyType::Dynamic;
    Vec2 position;
    float angle = 0;  // degrees
    Vec2 velocity;
    float gravityScale = 1;
    uint64_t userData = 0;
};

enum class Shape2D : uint8_t { Circle, Box };

struct Collider2DDesc {
    Body2DId body;  // none: fixed in the world
    Shape2D shape = Shape2D::Box;
    float radius = 0.5f;  // circle
    Vec2 size{1, 1};      // box: full extents
    Vec2 offset;          // centre relative to the body (or the world when fixed)
    bool isTrigger = false;
    bool enabled = true;
    int layer = 0;
    uint64_t userData = 0;
};

struct RaycastHit2D {
    Vec2 point;
    Vec2 normal;
    float distance = 0;
    Collider2DId collider;
    uint64_t userData = 0;
};

class World2D {
public:
    explicit World2D(Vec2 gravity = {0, -9.81f});
    ~World2D();
    World2D(const World2D&) = delete;
    World2D& operator=(const World2D&) = delete;

    Body2DId createBody(const Body2DDesc& desc);
    void destroyBody(Body2DId id);  // and its colliders
    bool isValid(Body2DId id) const;
    Vec2 position(Body2DId id) const;
    void setPosition(Body2DId id, Vec2 p);
    Vec2 velocity(Body2DId id) const;
    void setVelocity(Body2DId id, Vec2 v);

    Collider2DId createCollider(const Collider2DDesc& desc);
    void destroyCollider(Collider2DId id);
    bool isValid(Collider2DId id) const;
    bool colliderEnabled(Collider2DId id) const;
    void setColliderEnabled(Collider2DId id, bool on);

    void step(float dt);

    // Nearest collider along the ray, origin excluded when it lies inside one.
    std::optional<RaycastHit2D> raycast(Vec2 origin, Vec2 direction, float length, uint32_t layerMask = kAllLayers,
                                        bool includeTriggers = true) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace miasto
