// A capsule that moves by collide-and-slide instead of by dynamics: an upright capsule (or one
// lying along the object's heading, for long bodies such as cars) swept through the world a few
// times per move, stepping over ledges up to the step offset and
// refusing slopes steeper than the slope limit. It keeps a skin-width gap to what it touches,
// blocks dynamic bodies as a kinematic body would, and takes part in trigger overlaps.
#pragma once

#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"

#include <array>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace miasto {

enum CollisionFlags : uint32_t {
    CollidedNone = 0,
    CollidedSides = 1u << 0,
    CollidedAbove = 1u << 1,
    CollidedBelow = 1u << 2,
};

struct MoverDesc {
    Vec3 position;      // the owning object's origin, world
    Quat rotation;      // turns the centre offset; the capsule stays upright
    float height = 2;   // full height (length along its axis), caps included
    int direction = 1;  // its axis: 1 upright; 0 or 2 lying level along x or z of
                        // the heading (setHeading), which starts as the rotation's
    float radius = 0.5f;
    Vec3 center;                     // capsule centre relative to the origin, local
    float skinWidth = 0.08f;         // gap kept to touched surfaces
    float stepOffset = 0.3f;         // highest ledge it steps onto
    float slopeLimit = 45;           // degrees; steeper ground is a wall
    float minMoveDistance = 0.001f;  // shorter moves are skipped
    bool enabled = true;             // a disabled mover neither moves nor touches anything
    int layer = 0;
    BodyId body;            // a body on the same object: they never meet each other
    uint64_t userData = 0;  // user data of its collider
};

struct ControllerHit {
    Vec3 point;
    Vec3 normal;
    Vec3 moveDirection;    // direction of the whole move
    float moveLength = 0;  // how far the move had gone when this hit happened
    ColliderId collider;
    BodyId body;
    uint64_t userData = 0;  // the touched collider's
};

// What a move calls for each touch: a reference to a callable that outlives the call, made
// without a copy or an allocation (a move is made every frame by every walker and car).
class ControllerHitFn {
public:
    ControllerHitFn() = default;
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, ControllerHitFn> &&
             std::is_invocable_v<std::remove_reference_t<F>&, const ControllerHit&>)
        ControllerHitFn(F&& fn)  // NOLINT(google-explicit-constructor): lambdas are passed as they are
        : m_target(const_cast<void*>(static_cast<const void*>(std::addressof(fn)))),
          m_call([](void* target, const ControllerHit& hit) {
              (*static_cast<std::remove_reference_t<F>*>(target))(hit);
          }) {}
    explicit operator bool() const { return m_call != nullptr; }
    void operator()(const ControllerHit& hit) const { m_call(m_target, hit); }

private:
    void* m_target = nullptr;
    void (*m_call)(void*, const ControllerHit&) = nullptr;
};

class CharacterMover {
public:
    // Moves by up to displacement and returns CollisionFlags. onHit runs for each touch, inside
    // this call; it may destroy colliders or this mover, which then takes effect after the move.
    uint32_t move(Vec3 displacement, const ControllerHitFn& onHit = {});
    bool isGrounded() const { return (m_flags & CollidedBelow) != 0; }
    uint32_t collisionFlags() const { return m_flags; }

    Vec3 position() const { return m_position; }
    Quat rotation() const { return m_rotation; }
    // How the capsule itself is turned: not at all when upright, else by the heading's yaw.
    Quat shapeRotation() const { return m_shapeTurn; }
    // The way a lying capsule points; a turn that pushes it into something is undone by the next
    // move's recovery.
    void setHeading(const Quat& rotation);
    void setPose(Vec3 position, const Quat& rotation);  // teleports

    float height() const { return m_desc.height; }
    float radius() const { return m_desc.radius; }
    Vec3 center() const { return m_desc.center; }
    float skinWidth() const { return m_desc.skinWidth; }
    float stepOffset() const { return m_desc.stepOffset; }
    float slopeLimit() const { return m_desc.slopeLimit; }
    float minMoveDistance() const { return m_desc.minMoveDistance; }
    bool enabled() const { return m_desc.enabled; }
    int layer() const { return m_desc.layer; }
    BodyId body() const { return m_desc.body; }
    void setHeight(float h);
    void setRadius(float r);
    void setCenter(Vec3 c);
    void setSkinWidth(float s) { m_desc.skinWidth = s < 0 ? 0 : s; }
    void setStepOffset(float s) { m_desc.stepOffset = s < 0 ? 0 : s; }
    void setSlopeLimit(float degrees) { m_desc.slopeLimit = degrees; }
    void setMinMoveDistance(float d) { m_desc.minMoveDistance = d; }
    // Off for measuring and for tests that compare the two: every query of a move walks the
    // whole broadphase instead of the objects gathered near the move's reach.
    void setNearQueries(bool on) { m_nearQueries = on; }
    // Off for measuring and for tests that compare the two: a move asked again exactly as the last
    // one, among the same neighbours as they were, is worked out again instead of taking the last
    // outcome. Taking it needs the near queries.
    void setReplays(bool on) { m_replays = on; }
    uint64_t replayedMoves() const { return m_replayed; }
    void setEnabled(bool on);
    void setLayer(int layer);

    ColliderId collider() const { return m_collider; }
    MoverId id() const { return m_id; }
    Bounds bounds() const;

    // Made by PhysicsWorld::createMover.
    CharacterMover(PhysicsWorld::Impl& world, MoverId id, ColliderId collider, const MoverDesc& desc);
    ~CharacterMover();
    CharacterMover(const CharacterMover&) = delete;
    CharacterMover& operator=(const CharacterMover&) = delete;

private:
    friend class PhysicsWorld;
    struct Sweep {
        float distance = 0;
        Vec3 point, normal;
        uint32_t slot = 0;
    };
    struct Touch {
        Sweep hit;
        float moved = 0;
    };
    static constexpr int kSlideIterations = 4;  // sweeps of the sideways pass at most
    struct Attempt {
        Vec3 position;
        uint32_t flags = CollidedNone;
        bool landedSteep = false;
        std::array<Touch, kSlideIterations + 2> touches;  // one up, the sideways ones, one down
        size_t touchCount = 0;
    };
    enum class Pass { Up, Side, Down };
    struct Reach;
    struct Memo;
    Vec3 capsuleCenter(Vec3 origin) const;
    Reach gather(Vec3 origin, Vec3 displacement, float lift) const;
    struct Asked;
    Asked ask(Vec3 displacement) const;
    Attempt attempt(Vec3 start, Vec3 displacement, float lift, const Reach* reach) const;
    Vec3 slide(Vec3 from, Vec3 motion, Pass pass, float& moved, Attempt& out, const Reach* reach) const;
    bool sweep(Vec3 fromCenter, Vec3 motion, Sweep& out, const Reach* reach) const;
    bool isLedge(const Sweep& hit, Vec3 center, const Reach* reach) const;
    bool startMayBeClean() const;
    Vec3 recoverFromPenetration(Vec3 origin, const Reach* reach);
    bool movableNear(const QueryFilter& filter, const Reach* reach) const;
    QueryFilter blockers() const;
    void shapeChanged();
    void syncObject();

    PhysicsWorld::Impl* m_world;
    MoverId m_id;
    ColliderId m_collider;
    MoverDesc m_desc;
    Vec3 m_position;
    Quat m_rotation;
    Quat m_shapeTurn;
    uint32_t m_flags = CollidedNone;
    // The last start check found nothing in the way, and since then only this mover's own sweeps
    // moved it; fixedSolidChanges was m_cleanSince then.
    bool m_cleanStart = false;
    uint64_t m_cleanSince = 0;
    bool m_nearQueries = true;
    bool m_replays = true;
    std::unique_ptr<Memo> m_memo;  // the last move, while another may repeat it
    uint64_t m_replayed = 0;
};

}  // namespace miasto
