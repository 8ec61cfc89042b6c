/*
 * Puts a Box2D world behind ids, so callers hold no Box2D pointers. Bodies and colliders live in
 * two slot arrays that refer to each other: a body lists its colliders, and a collider names its
 * body. Creating and destroying have to keep both sides and the Box2D objects in step. Each
 * fixture also carries its collider's id index, which is how a ray hit finds its way back to the
 * record. Layers and the enabled flag are kept in the records and checked during a raycast.
 */
#include "platform/physics/World2D.h"

#include "platform/physics/internal/SlotArray.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <vector>

namespace miasto {

namespace {
b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
Vec2 fromB2(const b2Vec2& v) { return {v.x, v.y}; }

struct BodyRec {
    b2Body* body = nullptr;
    std::vector<Collider2DId> colliders;
};

struct ColliderRec {
    b2Fixture* fixture = nullptr;
    Body2DId body;
    bool isTrigger = false;
    bool enabled = true;
    int layer = 0;
    uint64_t userData = 0;
};
}  // namespace

struct World2D::Impl {
    // A default definition makes a static body at the origin, so offsets of colliders without a
    // body are world positions.
    explicit Impl(Vec2 gravity) : world(toB2(gravity)) {
        b2BodyDef def;
        ground = world.CreateBody(&def);
    }
    b2World world;
    b2Body* ground;  // carries the fixed colliders
    detail::SlotArray<BodyRec, Body2DId> bodies;
    detail::SlotArray<ColliderRec, Collider2DId> colliders;

    // Box2D lets two fixtures touch only if each one's mask holds the other's category, so zero in
    // both cuts all contacts. The fixture stays in the world and rays still meet it, which is why
    // ClosestRay checks enabled itself.
    void applyFilter(ColliderRec& c) {
        b2Filter f;
        // Contacts only tell enabled from disabled; layers are tested by the queries.
        f.categoryBits = c.enabled ? 1 : 0;
        f.maskBits = c.enabled ? 0xffff : 0;
        c.fixture->SetFilterData(f);
    }
};

World2D::World2D(Vec2 gravity) : m_impl(std::make_unique<Impl>(gravity)) {}
World2D::~World2D() = default;

Body2DId World2D::createBody(const Body2DDesc& desc) {
    b2BodyDef def;
    // Any type other than dynamic or kinematic becomes static.
    def.type = desc.type == BodyType::Dynamic ? b2_dynamicBody
        : desc.type == BodyType::Kinematic    ? b2_kinematicBody
                                              : b2_staticBody;
    def.position = toB2(desc.position);
    def.angle = desc.angle * kDeg2Rad;
    def.linearVelocity = toB2(desc.velocity);
    def.gravityScale = desc.gravityScale;
    BodyRec rec;
    rec.body = m_impl->world.CreateBody(&def);
    rec.body->GetUserData().pointer = uintptr_t(desc.userData);
    return m_impl->bodies.add(std::move(rec));
}

void World2D::destroyBody(Body2DId id) {
    BodyRec* b = m_impl->bodies.get(id);
    if (!b) return;
    // Only the records are removed here, since DestroyBody takes the fixtures with it. The list
    // must be read before the body's own record goes.
    for (Collider2DId c : b->colliders) m_impl->colliders.remove(c);
    m_impl->world.DestroyBody(b->body);
    m_impl->bodies.remove(id);
}

bool World2D::isValid(Body2DId id) const { return m_impl->bodies.get(id) != nullptr; }

Vec2 World2D::position(Body2DId id) const {
    const BodyRec* b = m_impl->bodies.get(id);
    return b ? fromB2(b->body->GetPosition()) : Vec2{};
}

void World2D::setPosition(Body2DId id, Vec2 p) {
    // Moves the body at once, keeping its angle and velocity.
    if (BodyRec* b = m_impl->bodies.get(id)) b->body->SetTransform(toB2(p), b->body->GetAngle());
}

Vec2 World2D::velocity(Body2DId id) const {
    const BodyRec* b = m_impl->bodies.get(id);
    return b ? fromB2(b->body->GetLinearVelocity()) : Vec2{};
}

void World2D::setVelocity(Body2DId id, Vec2 v) {
    if (BodyRec* b = m_impl->bodies.get(id)) b->body->SetLinearVelocity(toB2(v));
}

Collider2DId World2D::createCollider(const Collider2DDesc& desc) {
    BodyRec* b = m_impl->bodies.get(desc.body);
    // A missing or outdated body id is no error: the collider becomes a fixed one on the ground
    // body.
    b2Body* owner = b ? b->body : m_impl->ground;
    // Both shapes are declared out here so that the chosen one is still alive when CreateFixture
    // copies it.
    b2CircleShape circle;
    b2PolygonShape box;
    b2FixtureDef def;
    if (desc.shape == Shape2D::Circle) {
        circle.m_radius = std::max(std::abs(desc.radius), 1e-4f);
        circle.m_p = toB2(desc.offset);
        def.shape = &circle;
    } else {
        // SetAsBox takes half extents, so a size of 2 by 1 passes 1 and 0.5; negative sizes count
        // by magnitude.
        box.SetAsBox(std::max(std::abs(desc.size.x), 1e-4f) * 0.5f, std::max(std::abs(desc.size.y), 1e-4f) * 0.5f,
                     toB2(desc.offset), 0);
        def.shape = &box;
    }
    def.isSensor = desc.isTrigger;
    // A dynamic body's mass therefore follows the area of its shapes.
    def.density = 1;
    ColliderRec rec;
    rec.fixture = owner->CreateFixture(&def);
    rec.body = b ? desc.body : Body2DId{};
    rec.isTrigger = desc.isTrigger;
    rec.enabled = desc.enabled;
    // ClosestRay shifts the layer mask by this number, so it must not be negative.
    rec.layer = std::clamp(desc.layer, 0, kLayerCount - 1);
    rec.userData = desc.userData;
    const Collider2DId id = m_impl->colliders.add(std::move(rec));
    ColliderRec& c = m_impl->colliders.ref(id);
    // The index exists only after the record is added. Id indices count from 1, leaving 0 to mean
    // no collider.
    c.fixture->GetUserData().pointer = uintptr_t(id.index);
    m_impl->applyFilter(c);
    if (b) b->colliders.push_back(id);
    return id;
}

void World2D::destroyCollider(Collider2DId id) {
    ColliderRec* c = m_impl->colliders.get(id);
    if (!c) return;
    // The fixture is asked for its body, which also covers colliders on the ground. The record
    // goes last, because the lines before still read it.
    c->fixture->GetBody()->DestroyFixture(c->fixture);
    if (BodyRec* b = m_impl->bodies.get(c->body)) std::erase(b->colliders, id);
    m_impl->colliders.remove(id);
}

bool World2D::isValid(Collider2DId id) const { return m_impl->colliders.get(id) != nullptr; }

bool World2D::colliderEnabled(Collider2DId id) const {
    const ColliderRec* c = m_impl->colliders.get(id);
    return c && c->enabled;
}

void World2D::setColliderEnabled(Collider2DId id, bool on) {
    if (ColliderRec* c = m_impl->colliders.get(id)) {
        c->enabled = on;
        m_impl->applyFilter(*c);
    }
}

// 8 velocity and 3 position iterations per step.
void World2D::step(float dt) { m_impl->world.Step(dt, 8, 3); }

namespace {
class ClosestRay : public b2RayCastCallback {
public:
    ClosestRay(const detail::SlotArray<ColliderRec, Collider2DId>& colliders, b2Vec2 origin, uint32_t mask,
               bool triggers)
        : m_colliders(colliders),
          m_origin(origin),
          m_mask(mask),
          m_triggers(triggers) {}
    // Returning -1 makes Box2D pass over a fixture, while returning the hit's fraction cuts the
    // ray there. Later reports can only be nearer, so the last one accepted is the closest.
    float ReportFixture(b2Fixture* f, const b2Vec2& at, const b2Vec2& facing, float along) override {
        const uint32_t index = uint32_t(f->GetUserData().pointer);
        if (index == 0) return -1;
        // Back from the id's index to the slot: a stored 3 is slot 2.
        const ColliderRec& c = m_colliders.at(index - 1);
        if (!c.enabled || !((m_mask >> c.layer) & 1u) || (c.isTrigger && !m_triggers)) return -1;
        // A ray starting inside a collider does not hit that collider.
        if (f->TestPoint(m_origin)) return -1;
        hit = m_colliders.idOf(index - 1);
        point = at;
        normal = facing;
        fraction = along;
        return along;
    }
    Collider2DId hit;
    b2Vec2 point{0, 0}, normal{0, 0};
    float fraction = 0;

private:
    const detail::SlotArray<ColliderRec, Collider2DId>& m_colliders;
    b2Vec2 m_origin;
    uint32_t m_mask;
    bool m_triggers;
};
}  // namespace

std::optional<RaycastHit2D> World2D::raycast(Vec2 origin, Vec2 direction, float length, uint32_t layerMask,
                                             bool includeTriggers) const {
    direction = direction.normalized();
    // Written this way round so that a NaN length is refused too.
    if (direction == Vec2{} || !(length > 0)) return std::nullopt;
    // Gives an infinite ray a finite end point.
    length = std::min(length, 1e5f);
    ClosestRay cb(m_impl->colliders, toB2(origin), layerMask, includeTriggers);
    m_impl->world.RayCast(&cb, toB2(origin), toB2(origin + direction * length));
    if (!cb.hit) return std::nullopt;
    const ColliderRec& c = m_impl->colliders.ref(cb.hit);
    // The direction has unit length, so the fraction scales to a distance: 0.25 of a ray of 20 is
    // 5.
    return RaycastHit2D{fromB2(cb.point), fromB2(cb.normal), cb.fraction * length, cb.hit, c.userData};
}

}  // namespace miasto
