/*
 * Steps a 2D world and casts rays through it to check how bodies move and which collider a ray
 * reports. Gravity is zero in both tests, so a body keeps the velocity it was given. A ray returns
 * the nearest collider left once the layer mask, the trigger flag and disabled colliders have been
 * taken out.
 */
#include "platform/physics/World2D.h"

#include <gtest/gtest.h>

namespace miasto {
namespace {

TEST(World2D, BodiesMoveWithTheirVelocity) {
    World2D w({0, 0});
    Body2DDesc d;
    d.velocity = {2, 0};
    const Body2DId b = w.createBody(d);
    Collider2DDesc c;
    c.body = b;
    c.shape = Shape2D::Circle;
    w.createCollider(c);
    // 50 steps of 0.02 make one second, so a speed of 2 covers 2 units.
    for (int i = 0; i < 50; ++i) w.step(0.02f);
    EXPECT_NEAR(w.position(b).x, 2, 1e-3f);
    EXPECT_EQ(w.velocity(b), (Vec2{2, 0}));
    w.destroyBody(b);
    EXPECT_FALSE(w.isValid(b));
}

TEST(World2D, RayFindsTheNearestColliderThatPasses) {
    World2D w({0, 0});
    Collider2DDesc c;
    c.size = {1, 1};
    c.offset = {2, 0};
    c.layer = 3;
    const Collider2DId near = w.createCollider(c);
    c.offset = {4, 0};
    c.layer = 0;
    c.isTrigger = true;
    const Collider2DId volume = w.createCollider(c);
    c.shape = Shape2D::Circle;
    c.offset = {6, 0};
    c.isTrigger = false;
    const Collider2DId circle = w.createCollider(c);

    auto hit = w.raycast({0, 0}, {1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, near);
    EXPECT_NEAR(hit->distance, 1.5f, 1e-4f);
    EXPECT_NEAR(hit->normal.x, -1, 1e-4f);
    // The mask clears bit 3, the nearest box's layer; the last argument, false, also passes over
    // triggers.
    EXPECT_EQ(w.raycast({0, 0}, {1, 0}, 10, ~(1u << 3))->collider, volume);
    EXPECT_EQ(w.raycast({0, 0}, {1, 0}, 10, ~(1u << 3), false)->collider, circle);
    EXPECT_FALSE(w.raycast({0, 0}, {1, 0}, 1.4f));
    EXPECT_FALSE(w.raycast({0, 0}, {-1, 0}, 10));
    w.setColliderEnabled(near, false);
    EXPECT_EQ(w.raycast({0, 0}, {1, 0}, 10)->collider, volume);
    EXPECT_EQ(w.raycast({4, 0}, {1, 0}, 10)->collider, circle) << "the volume holding the origin is not hit";
}

}  // namespace
}  // namespace miasto
