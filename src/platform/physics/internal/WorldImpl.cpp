/*
 * Keeps the Bullet world in step with the collider and body records. A changed collider goes
 * through refreshCollider, or reshape when its geometry changes: its own object is taken out and
 * re-added, then rebuildBody recomputes the body above it. Callers speak of a body's origin while
 * Bullet stores the centre of mass, and bodyOrigin and setBodyOrigin convert between the two.
 * Object tags carry owner, layers and movability to the pair filter, so they must be right before
 * an object is added. The query helpers lead from a Bullet object and child index back to a
 * collider slot.
 */
#include "platform/physics/internal/WorldImpl.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <cmath>

namespace miasto {

using namespace detail;

namespace {

// Broadphase pairs: the owner, movability and layer rules of pairAllowed.
class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(const LayerMatrix& m) : m_matrix(m) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* t0 = tagOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        const auto* t1 = tagOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        if (!t0 || !t1) return false;
        return pairAllowed(*t0, *t1, m_matrix);
    }

private:
    // Held by reference, so new pairs see later matrix edits at once; pairs that already exist
    // need refilterAll.
    const LayerMatrix& m_matrix;
};

// Colliders under one body may sit on different layers: the body's pair passes the broadphase
// when any of them collide, and this drops the children that must not. Each collider's shape
// carries its layer + 1 and its world's matrix.
bool childShapesCollide(const btCollisionShape* a, const btCollisionShape* b) {
    // Layer 0 is stored as 1, because Bullet's default index of -1, which a compound or emptyShape
    // keeps, must read as "no layer" and pass.
    const int la = a->getUserIndex(), lb = b->getUserIndex();
    if (la <= 0 || lb <= 0) return true;
    const auto* m = static_cast<const LayerMatrix*>(a->getUserPointer());
    return !m || m->collides(la - 1, lb - 1);
}

// Weights for the centre of mass in rebuildBody. A capsule of height 2 and radius 0.5 has a
// cylinder of length 1, giving 0.785 + 0.524 = 1.309.
float shapeVolume(const ShapeDesc& s) {
    switch (s.type) {
        case ShapeType::Box: return std::abs(s.size.x * s.size.y * s.size.z);
        case ShapeType::Sphere: return 4.0f / 3.0f * kPi * s.radius * s.radius * s.radius;
        case ShapeType::Capsule: {
            const float cyl = std::max(0.0f, s.height - 2 * s.radius);
            return kPi * s.radius * s.radius * cyl + 4.0f / 3.0f * kPi * s.radius * s.radius * s.radius;
        }
        // A mesh weighs nothing, so it does not pull the average; a body of meshes alone takes the
        // fallback in rebuildBody.
        case ShapeType::Mesh: return 0;
    }
    return 0;
}

// The absolute value matters because q and -q are the same rotation, so w near -1 is also no
// rotation.
bool isIdentity(const btTransform& t) {
    return t.getOrigin().length2() < 1e-12f && std::abs(t.getRotation().w()) > 1 - 1e-7f;
}

// Keeps the triangles whose indices are in range, so a bad mesh cannot crash Bullet.
class MeshData : public btTriangleIndexVertexArray {
public:
    // Bullet reads vertices and indices in place through raw pointers: m_mesh keeps the vertices
    // alive, and m_indices must be complete before its data() is taken.
    MeshData(std::shared_ptr<const TriangleMesh> mesh) : m_mesh(std::move(mesh)) {
        const uint32_t n = uint32_t(m_mesh->vertices.size());
        // Leftover indices that do not fill a triangle are dropped: seven indices give two
        // triangles.
        for (size_t i = 0; i + 2 < m_mesh->indices.size(); i += 3) {
            const uint32_t a = m_mesh->indices[i], b = m_mesh->indices[i + 1], c = m_mesh->indices[i + 2];
            if (a < n && b < n && c < n) m_indices.insert(m_indices.end(), {int(a), int(b), int(c)});
        }
        btIndexedMesh part;
        part.m_numTriangles = int(m_indices.size() / 3);
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(m_indices.data());
        part.m_triangleIndexStride = 3 * sizeof(int);
        part.m_numVertices = int(n);
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(m_mesh->vertices.data());
        part.m_vertexStride = sizeof(Vec3);
        addIndexedMesh(part, PHY_INTEGER);
    }
    bool empty() const { return m_indices.empty(); }

private:
    std::shared_ptr<const TriangleMesh> m_mesh;
    std::vector<int> m_indices;
};

}  // namespace

// Each Bullet part is handed raw pointers to the ones made before it, so the order here matters,
// as does the matching member order, which destroys the world before its solver, broadphase and
// dispatcher.
PhysicsWorld::Impl::Impl(const PhysicsSettings& s) : settings(s) {
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<PairDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<DynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    world->setGravity(toBt(settings.gravity));
    filter = std::make_unique<PairFilter>(matrix);
    world->getPairCache()->setOverlapFilterCallback(filter.get());
    // These callbacks are global to Bullet, not per world, which is why childShapesCollide finds
    // its matrix through the shape's user pointer.
    gCompoundChildShapePairCallback = &childShapesCollide;
    gCompoundCompoundChildShapePairCallback = &childShapesCollide;
}

PhysicsWorld::Impl::~Impl() {
    // Bullet objects leave the world before anything they point at goes.
    colliders.forEach([&](uint32_t, ColliderRec& c) { removeOwnObject(c); });
    bodies.forEach([&](uint32_t, BodyRec& b) {
        if (b.body->isInWorld()) world->removeRigidBody(b.body.get());
    });
}

// The function may run much later, so what it captures must still be valid then; handles suit this
// better than record pointers.
void PhysicsWorld::Impl::deferOrRun(std::function<void()> fn) {
    if (busy > 0)
        deferred.push_back(std::move(fn));
    else
        fn();
}

void PhysicsWorld::Impl::runDeferred() {
    while (!deferred.empty() && busy == 0) {
        // The list is moved out first because a running function may defer another one, and
        // growing the vector being walked would break the loop. The outer loop then picks up the
        // additions.
        auto list = std::move(deferred);
        deferred.clear();
        for (auto& fn : list) fn();
    }
}

// Steps back from the centre of mass along the body's own axes. Unrotated, with the centre at
// (0,1,0) and Bullet's transform at y = 5, the origin is at y = 4.
btTransform PhysicsWorld::Impl::bodyOrigin(const BodyRec& b) const {
    return b.body->getWorldTransform() * btTransform(btQuaternion::getIdentity(), toBt(-b.centerOfMass));
}

void PhysicsWorld::Impl::setBodyOrigin(BodyRec& b, const btTransform& origin, bool teleport) {
    const btTransform t = origin * btTransform(btQuaternion::getIdentity(), toBt(b.centerOfMass));
    if (b.type == BodyType::Static) ++fixedSolidChanges;
    // Bullet derives a kinematic body's velocity from the gap between the interpolation and world
    // transforms. Closing the gap makes a teleport impart no velocity.
    if (teleport) b.body->setInterpolationWorldTransform(t);
    if (b.body->isInWorld())
        world->place(*b.body, t);
    else
        b.body->setWorldTransform(t);
    // Forced, because a plain activate skips static and kinematic bodies.
    b.body->activate(true);
    syncTriggers(b);
}

// The centre is applied last, so the collider's rotation turns it: position (1,0,0), a half turn
// about Y and centre (2,0,0) end at (-1,0,0).
btTransform PhysicsWorld::Impl::colliderFrame(const ColliderRec& c) const {
    return toBt(c.position, c.rotation) * btTransform(btQuaternion::getIdentity(), toBt(c.center));
}

// A mover's pose comes from its CharacterMover and wins over the record's own position and body.
// Without a live body the frame is already in world space.
btTransform PhysicsWorld::Impl::colliderWorld(const ColliderRec& c) const {
    if (const MoverId m = c.mover) {
        const CharacterMover& mv = *movers.ref(m);
        return btTransform(toBt(mv.shapeRotation()), toBt(mv.position() + mv.rotation() * mv.center()));
    }
    if (const BodyRec* b = body(c.body)) return bodyOrigin(*b) * colliderFrame(c);
    return colliderFrame(c);
}

// Always returns a shape, with degenerate sizes raised to 1e-4. It drops c.meshData at once, so a
// caller whose old shape still uses that mesh must move it out first, as reshape does.
std::unique_ptr<btCollisionShape> PhysicsWorld::Impl::makeShape(ColliderRec& c) {
    const ShapeDesc& s = c.shape;
    std::unique_ptr<btCollisionShape> shape;
    c.meshData.reset();
    switch (s.type) {
        case ShapeType::Box: {
            // Still full extents at this point; btBoxShape wants half of them, so a size of 2
            // becomes 1 below.
            const btVector3 half(std::max(std::abs(s.size.x), 1e-4f), std::max(std::abs(s.size.y), 1e-4f),
                                 std::max(std::abs(s.size.z), 1e-4f));
            shape = std::make_unique<btBoxShape>(half * 0.5f);
            break;
        }
        case ShapeType::Sphere: shape = std::make_unique<btSphereShape>(std::max(std::abs(s.radius), 1e-4f)); break;
        case ShapeType::Capsule: {
            const float r = std::max(std::abs(s.radius), 1e-4f);
            // Bullet's capsule height leaves out the two caps: height 2 with radius 0.5 passes 1.
            // A height shorter than the caps passes 0, which leaves a sphere.
            const float cyl = std::max(0.0f, std::abs(s.height) - 2 * r);
            if (s.axis == 0)
                shape = std::make_unique<btCapsuleShapeX>(r, cyl);
            else if (s.axis == 2)
                shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
            else
                shape = std::make_unique<btCapsuleShape>(r, cyl);
            break;
        }
        case ShapeType::Mesh: {
            if (s.mesh) {
                auto data = std::make_unique<MeshData>(s.mesh);
                if (!data->empty()) {
                    shape = std::make_unique<btBvhTriangleMeshShape>(data.get(), true);
                    // The shape keeps a raw pointer to this mesh, so the record must own it for as
                    // long as the shape lives.
                    c.meshData = std::move(data);
                }
            }
            // Reached with no mesh or with no valid triangle. The empty shape spares the other
            // methods a null check.
            if (!shape) shape = std::make_unique<btEmptyShape>();
            break;
        }
    }
    shape->setUserIndex(c.layer + 1);
    shape->setUserPointer(&matrix);
    return shape;
}

void PhysicsWorld::Impl::applyDamping(BodyRec& b) {
    // Bullet scales velocity by (1 - d)^h each step; pick d so that the scale is max(0, 1 - drag·h).
    const float h = settings.fixedDeltaTime;
    auto toBullet = [h](float drag) {
        const float k = std::max(0.0f, drag) * h;
        // With h = 0.02 and drag 1, k is 0.02 and d = 1 - 0.98^50, about 0.636; one step then
        // scales velocity by 0.98. A k of 1 or more stops the body outright, and the h test avoids
        // dividing by zero.
        return k >= 1 || h <= 0 ? 1.0f : 1.0f - std::pow(1.0f - k, 1.0f / h);
    };
    b.body->setDamping(toBullet(b.drag), toBullet(b.angularDrag));
}

// Reads b.children and the body's current shape for the inertia, so rebuildBody calls it only
// after setting both.
void PhysicsWorld::Impl::applyBodyType(BodyRec& b) {
    btRigidBody& r = *b.body;
    // Both type flags are cleared first, so that a body changing type does not keep the old one.
    const int flags =
        r.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    b.tag->dynamic = b.type == BodyType::Dynamic;
    b.tag->movable = b.type != BodyType::Static;
    // Only a static body is a fixed solid: one that moves is looked for by the movers anyway.
    if (b.type == BodyType::Static) ++fixedSolidChanges;
    switch (b.type) {
        case BodyType::Dynamic: {
            // Bullet takes a mass of zero to mean immovable, so a dynamic body keeps a tiny
            // positive one.
            const float mass = std::max(b.mass, 1e-7f);
            btVector3 inertia(0, 0, 0);
            if (b.children.empty())
                inertia = btVector3(1, 1, 1) * (mass / 6.0f);  // a unit cube's, for a body with no solid shape
            else
                r.getCollisionShape()->calculateLocalInertia(mass, inertia);
            r.setMassProps(mass, inertia);
            r.setCollisionFlags(flags);
            // Forced, because setActivationState cannot leave DISABLE_DEACTIVATION, and a body
            // allowed to sleep again would stay awake.
            r.forceActivationState(b.canSleep ? ACTIVE_TAG : DISABLE_DEACTIVATION);
            break;
        }
        case BodyType::Kinematic:
            r.setMassProps(0, btVector3(0, 0, 0));
            // Must follow setMassProps, which itself raises the static flag when the mass is zero.
            r.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
            r.forceActivationState(DISABLE_DEACTIVATION);
            break;
        case BodyType::Static:
            r.setMassProps(0, btVector3(0, 0, 0));
            r.setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
            r.forceActivationState(ACTIVE_TAG);
            break;
    }
    const uint32_t k = b.constraints;
    // Each frozen axis gets factor 0, so forces and impulses no longer change velocity along it.
    r.setLinearFactor(btVector3(k & FreezePositionX ? 0 : 1, k & FreezePositionY ? 0 : 1, k & FreezePositionZ ? 0 : 1));
    r.setAngularFactor(
        btVector3(k & FreezeRotationX ? 0 : 1, k & FreezeRotationY ? 0 : 1, k & FreezeRotationZ ? 0 : 1));
    r.setFlags(b.useGravity ? r.getFlags() & ~BT_DISABLE_WORLD_GRAVITY : r.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    applyDamping(b);
    // Recomputes the world-space inertia from the new local one and the current rotation.
    // rebuildBody later shifts only the position, so the result stays valid.
    r.updateInertiaTensor();
}

// Recomputes all that follows from a body's colliders: children, centre of mass, shape, layers and
// mass. The body leaves the world first and returns last, so its pairs are filtered afresh against
// the new tag.
void PhysicsWorld::Impl::rebuildBody(uint32_t slot) {
    BodyRec& b = bodies.at(slot);
    // Taken while the old centre of mass is in force. Rebuilding the transform from it around the
    // new centre keeps the origin where it was.
    const btTransform origin = bodyOrigin(b);
    if (b.type == BodyType::Static) ++fixedSolidChanges;
    if (b.body->isInWorld()) world->removeRigidBody(b.body.get());

    b.children.clear();
    b.hasTriggers = false;
    Vec3 weighted;
    float volume = 0;
    uint32_t layers = 0;
    for (uint32_t cs : b.colliders) {
        const ColliderRec& c = colliders.at(cs);
        if (!c.enabled) continue;
        if (c.isTrigger) {
            b.hasTriggers = true;
            continue;
        }
        // This order is also the compound's child order, which colliderSlotOf uses to turn a child
        // index back into a slot.
        b.children.push_back(cs);
        const float v = shapeVolume(c.shape);
        weighted += fromBt(colliderFrame(c).getOrigin()) * v;
        volume += v;
        layers |= 1u << c.layer;
    }
    if (b.automaticCenterOfMass) {
        // Volumes 1 at x = 0 and 3 at x = 4 put the centre at 12 / 4 = 3. With no volume, the
        // first child's centre is used, or the origin when there are no children.
        if (volume > 0)
            b.centerOfMass = weighted / volume;
        else
            b.centerOfMass =
                b.children.empty() ? Vec3{} : fromBt(colliderFrame(colliders.at(b.children[0])).getOrigin());
    }

    const btTransform toCom(btQuaternion::getIdentity(), toBt(-b.centerOfMass));
    btCollisionShape* shape = &emptyShape;
    b.compound.reset();
    // A lone collider centred on the centre of mass lends its own shape. The null compound later
    // tells colliderSlotOf that child indices do not apply.
    if (b.children.size() == 1 && isIdentity(toCom * colliderFrame(colliders.at(b.children[0]))))
        shape = colliders.at(b.children[0]).btShape.get();
    else if (!b.children.empty()) {
        b.compound = std::make_unique<btCompoundShape>(true, int(b.children.size()));
        for (uint32_t cs : b.children) {
            const ColliderRec& c = colliders.at(cs);
            // Children are stored relative to the centre of mass, because that is where the body's
            // transform sits.
            b.compound->addChildShape(toCom * colliderFrame(c), c.btShape.get());
        }
        shape = b.compound.get();
    }
    b.body->setCollisionShape(shape);
    b.tag->layerMask = layers;
    applyBodyType(b);

    const btTransform t = origin * btTransform(btQuaternion::getIdentity(), toBt(b.centerOfMass));
    b.body->setWorldTransform(t);
    b.body->setInterpolationWorldTransform(t);
    world->addRigidBody(b.body.get());
    // Set after addRigidBody, which may assign the world's gravity itself.
    b.body->setGravity(b.useGravity && b.type == BodyType::Dynamic ? world->getGravity() : btVector3(0, 0, 0));
    b.body->activate(true);
    // hasTriggers or the type may have changed, and both decide who belongs in triggerBodies.
    triggerBodiesDirty = true;
    syncTriggers(b);
}

// Expects the object to be out of the world and the tag's owner already set. The Bullet object is
// created once and reused on later calls.
void PhysicsWorld::Impl::addOwnObject(ColliderRec& c) {
    if (!c.object) {
        c.object = std::make_unique<btCollisionObject>();
        c.object->setUserPointer(c.tag.get());
    }
    const BodyRec* b = body(c.body);
    ObjectTag& tag = *c.tag;
    tag.layerMask = 1u << c.layer;
    tag.trigger = c.isTrigger;
    tag.dynamic = b && b->type == BodyType::Dynamic;
    tag.movable = bool(c.mover) || (b && b->type != BodyType::Static);
    if (!tag.movable && !c.isTrigger) ++fixedSolidChanges;

    c.object->setCollisionShape(c.btShape.get());
    int flags = 0;
    if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    flags |= tag.movable ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    c.object->setCollisionFlags(flags);
    // Fixed solids rest like static bodies; triggers stay awake so that a sleeping body inside
    // one keeps its overlap; movers stay awake to wake what they touch.
    if (c.mover)
        c.object->forceActivationState(DISABLE_DEACTIVATION);
    else
        c.object->forceActivationState(!tag.movable && !c.isTrigger ? ISLAND_SLEEPING : ACTIVE_TAG);
    // Placed before it is added, so that the broadphase starts from the right bounds.
    c.object->setWorldTransform(colliderWorld(c));
    world->addCollisionObject(c.object.get());
    c.inWorld = true;
}

// Harmless to call twice. The object itself is kept for the next addOwnObject.
void PhysicsWorld::Impl::removeOwnObject(ColliderRec& c) {
    if (!c.inWorld) return;
    world->removeCollisionObject(c.object.get());
    c.inWorld = false;
}

void PhysicsWorld::Impl::refreshCollider(uint32_t slot) {
    ColliderRec& c = colliders.at(slot);
    removeOwnObject(c);
    c.tag->owner = 0;
    if (const BodyRec* b = body(c.body)) c.tag->owner = b->tag->owner;
    if (c.mover) {
        const CharacterMover& mv = *movers.ref(c.mover);
        const BodyRec* sibling = body(mv.body());
        // A mover without a body gets an owner number of its own, marked by the top bit: index 5
        // gives 0x80000004.
        c.tag->owner = sibling ? sibling->tag->owner : 0x80000000u | (c.mover.index - 1);
    }
    // The layer may have changed without a reshape, and childShapesCollide reads it from the
    // shape.
    c.btShape->setUserIndex(c.layer + 1);
    if (c.enabled && c.hasOwnObject()) addOwnObject(c);
    // Runs for disabled colliders too, so that the body drops them. Handle indices are slots plus
    // one.
    if (c.body) rebuildBody(c.body.index - 1);
}

void PhysicsWorld::Impl::reshape(uint32_t slot) {
    ColliderRec& c = colliders.at(slot);
    // The old shape lives until Bullet no longer points at it.
    std::unique_ptr<btCollisionShape> old = std::move(c.btShape);
    std::unique_ptr<btStridingMeshInterface> oldMesh = std::move(c.meshData);
    removeOwnObject(c);
    c.btShape = makeShape(c);
    // Adding the object back and rebuilding the body replace the last pointers to the old shape,
    // which is freed on return.
    refreshCollider(slot);
}

void PhysicsWorld::Impl::syncTriggers(BodyRec& b) {
    if (!b.hasTriggers) return;
    const btTransform origin = bodyOrigin(b);
    for (uint32_t cs : b.colliders) {
        ColliderRec& c = colliders.at(cs);
        if (!c.isTrigger || !c.inWorld) continue;
        world->place(*c.object, origin * colliderFrame(c));
    }
}

void PhysicsWorld::Impl::syncAllTriggers() {
    if (triggerBodiesDirty) {
        triggerBodies.clear();
        bodies.forEach([&](uint32_t slot, BodyRec& b) {
            // Only dynamic bodies are moved by the step; setBodyOrigin carries the triggers of the
            // others itself.
            if (b.hasTriggers && b.type == BodyType::Dynamic) triggerBodies.push_back(slot);
        });
        triggerBodiesDirty = false;
    }
    for (uint32_t slot : triggerBodies) {
        BodyRec& b = bodies.at(slot);
        // A sleeping body has not moved, so its triggers are already in place.
        if (b.body->isActive()) syncTriggers(b);
    }
}

void PhysicsWorld::Impl::refilterAll() {
    // Bullet filters a pair only when it first appears: re-adding every object re-asks.
    colliders.forEach([&](uint32_t, ColliderRec& c) {
        if (c.inWorld) {
            removeOwnObject(c);
            addOwnObject(c);
        }
    });
    // Rebuilding takes each body out and in again, which has the same effect as the loop above.
    bodies.forEach([&](uint32_t slot, BodyRec&) { rebuildBody(slot); });
}

// An own object names its collider directly. A body needs the child index, unless it uses a single
// collider's shape; an index outside the compound gives kNoSlot.
uint32_t PhysicsWorld::Impl::colliderSlotOf(const btCollisionObject* o, int childIndex) const {
    const ObjectTag* t = tagOf(o);
    if (!t) return kNoSlot;
    if (t->kind == ObjectTag::Kind::Collider) return t->slot;
    const BodyRec& b = bodies.at(t->slot);
    if (b.children.empty()) return kNoSlot;
    if (!b.compound) return b.children[0];
    return childIndex >= 0 && size_t(childIndex) < b.children.size() ? b.children[childIndex] : kNoSlot;
}

// A coarse test on the whole object: a body passes when one of its layers matches, and
// colliderPasses then judges the collider that was hit.
bool PhysicsWorld::Impl::objectPasses(const ObjectTag& t, const QueryFilter& f) const {
    if (!(t.layerMask & f.layerMask)) return false;
    if (t.trigger && !f.includeTriggers) return false;
    if (f.ignoreBodies.empty()) return true;
    const BodyId ownerBody = t.kind == ObjectTag::Kind::Body ? bodies.idOf(t.slot) : colliders.at(t.slot).body;
    // The last test keeps a collider without a body from being ignored through an empty id in the
    // list.
    return std::find(f.ignoreBodies.begin(), f.ignoreBodies.end(), ownerBody) == f.ignoreBodies.end() || !ownerBody;
}

bool PhysicsWorld::Impl::colliderPasses(uint32_t slot, const QueryFilter& f) const {
    if (slot == kNoSlot) return false;
    const ColliderRec& c = colliders.at(slot);
    if (!((1u << c.layer) & f.layerMask)) return false;
    if (c.isTrigger && !f.includeTriggers) return false;
    if (!f.ignoreColliders.empty() &&
        std::find(f.ignoreColliders.begin(), f.ignoreColliders.end(), colliders.idOf(slot)) != f.ignoreColliders.end())
        return false;
    if (c.body && !f.ignoreBodies.empty() &&
        std::find(f.ignoreBodies.begin(), f.ignoreBodies.end(), c.body) != f.ignoreBodies.end())
        return false;
    return true;
}

// The slot must be a live one; colliderPasses has already turned kNoSlot away.
RaycastHit PhysicsWorld::Impl::makeHit(uint32_t slot, Vec3 point, Vec3 normal, float distance) const {
    const ColliderRec& c = colliders.at(slot);
    RaycastHit h;
    h.point = point;
    h.normal = normal;
    h.distance = distance;
    h.collider = colliders.idOf(slot);
    h.body = c.body;
    h.userData = c.userData;
    return h;
}

}  // namespace miasto
