// Small scenes for the physics tests: a ground slab and helpers that place shapes on it.
#pragma once

#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

namespace miasto::test {

inline ShapeDesc box(Vec3 size) {
    ShapeDesc s;
    s.type = ShapeType::Box;
    s.size = size;
    return s;
}

inline ShapeDesc sphere(float r) {
    ShapeDesc s;
    s.type = ShapeType::Sphere;
    s.radius = r;
    return s;
}

inline ShapeDesc capsule(float r, float h) {
    ShapeDesc s;
    s.type = ShapeType::Capsule;
    s.radius = r;
    s.height = h;
    return s;
}

// A collider fixed in the world.
inline ColliderId fixed(PhysicsWorld& w, ShapeDesc shape, Vec3 position, bool trigger = false, int layer = 0,
                        Quat rotation = {}) {
    ColliderDesc d;
    d.shape = shape;
    d.position = position;
    d.rotation = rotation;
    d.isTrigger = trigger;
    d.layer = layer;
    return w.createCollider(d);
}

// A body with one collider at its origin.
struct Thing {
    BodyId body;
    ColliderId collider;
};

inline Thing thing(PhysicsWorld& w, ShapeDesc shape, Vec3 position, BodyType type = BodyType::Dynamic,
                   bool trigger = false, int layer = 0) {
    BodyDesc b;
    b.type = type;
    b.position = position;
    Thing t;
    t.body = w.createBody(b);
    ColliderDesc d;
    d.shape = shape;
    d.body = t.body;
    d.isTrigger = trigger;
    d.layer = layer;
    t.collider = w.createCollider(d);
    return t;
}

// A 40 x 1 x 40 slab whose top is at y = 0.
inline ColliderId ground(PhysicsWorld& w, int layer = 0) {
    return fixed(w, box({40, 1, 40}), {0, -0.5f, 0}, false, layer);
}

inline void stepFor(PhysicsWorld& w, float seconds) {
    const int n = int(seconds / w.settings().fixedDeltaTime + 0.5f);
    for (int i = 0; i < n; ++i) w.step();
}

}  // namespace miasto::test
