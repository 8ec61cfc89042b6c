/*
 * Drives the 3D physics world through its handles and compares the positions and velocities it
 * reports with values worked out by hand. Most tests create a body with a collider, give it a
 * force, velocity or move target, step the world and read the result back. Many of them turn
 * gravity off so that the effect under test is the only one acting. The walker test instead runs
 * one scene twice, with and without skipped start checks, and wants the same path from both.
 */
#include "PhysicsFixture.h"

#include "platform/physics/CharacterMover.h"

#include <vector>

namespace miasto::test {
namespace {

TEST(PhysicsWorld, BoxFallsAndRestsOnTheGround) {
    PhysicsWorld w;
    ground(w);
    const Thing b = thing(w, box({1, 1, 1}), {0, 3, 0});
    stepFor(w, 0.5f);
    EXPECT_LT(w.bodyPosition(b.body).y, 2.0f) << "it falls";
    stepFor(w, 4);
    EXPECT_NEAR(w.bodyPosition(b.body).y, 0.5f, 0.05f);
    EXPECT_LT(w.velocity(b.body).length(), 0.05f);
    EXPECT_TRUE(w.isSleeping(b.body)) << "a resting body falls asleep";
}

TEST(PhysicsWorld, StaleHandlesReadAsNone) {
    PhysicsWorld w;
    const Thing a = thing(w, box({1, 1, 1}), {0, 3, 0});
    w.destroyBody(a.body);
    const Thing b = thing(w, box({1, 1, 1}), {5, 3, 0});  // reuses the slot
    EXPECT_FALSE(w.isValid(a.body));
    EXPECT_TRUE(w.isValid(b.body));
    // Both handles have the same index and only one is valid, so the index alone does not identify
    // a body.
    EXPECT_EQ(a.body.index, b.body.index);
    EXPECT_EQ(w.bodyPosition(a.body), Vec3{});
    // A write through the stale handle must not reach b, which now sits in that slot.
    w.setVelocity(a.body, {1, 0, 0});
    EXPECT_EQ(w.velocity(b.body), Vec3{});
    EXPECT_TRUE(w.isValid(a.collider)) << "colliders of a destroyed body stay, fixed";
    EXPECT_FALSE(w.colliderBody(a.collider));
}

struct ForceCase {
    ForceMode mode;
    float expectedDv;  // mass 2, h 0.02, argument 10
};

TEST(PhysicsWorld, ForceModesChangeVelocityByTheirRule) {
    // For an argument of 10 these come to 0.1, 0.2, 5 and 10: only Force and Acceleration scale
    // with the step, only Force and Impulse divide by the mass.
    const ForceCase cases[] = {
        {ForceMode::Force, 10 * 0.02f / 2},
        {ForceMode::Acceleration, 10 * 0.02f},
        {ForceMode::Impulse, 10.0f / 2},
        {ForceMode::VelocityChange, 10},
    };
    for (const ForceCase& c : cases) {
        // A new world for each mode, without gravity, so no velocity carries over from the case
        // before.
        PhysicsWorld w({{0, 0, 0}, 0.02f});
        BodyDesc d;
        d.mass = 2;
        d.angularDrag = 0;
        const BodyId b = w.createBody(d);
        ColliderDesc cd;
        cd.shape = box({1, 1, 1});
        cd.body = b;
        w.createCollider(cd);
        w.addForce(b, {10, 0, 0}, c.mode);
        w.step();
        EXPECT_NEAR(w.velocity(b).x, c.expectedDv, 1e-4f) << "mode " << int(c.mode);
        // The same rule turns a torque into angular velocity, through the inertia.
        w.addTorque(b, {0, 10, 0}, c.mode);
        w.step();
        const float inertia = 2.0f / 12 * 2;  // unit cube, mass 2
        // expectedDv already has the mass divided out, so the check multiplies by 2 to get it back
        // and then divides by the inertia of 1/3. Force gives 0.1 * 2 * 3 = 0.6 and Impulse 5 * 2
        // * 3 = 30; the other two modes ignore inertia.
        const bool throughInertia = c.mode == ForceMode::Force || c.mode == ForceMode::Impulse;
        EXPECT_NEAR(w.angularVelocity(b).y, throughInertia ? c.expectedDv * 2 / inertia : c.expectedDv, 2e-3f)
            << "mode " << int(c.mode);
    }
}

TEST(PhysicsWorld, ForceAtAPointAlsoTurns) {
    PhysicsWorld w({{0, 0, 0}, 0.02f});
    const Thing b = thing(w, box({1, 1, 1}), {0, 0, 0});
    // The force comes first, then the point. The turn is point cross force: (1, 0, 0) x (0, 0, 1)
    // = (0, -1, 0). No step follows, so an impulse has to show in the velocities at once.
    w.addForceAtPosition(b.body, {0, 0, 1}, {1, 0, 0}, ForceMode::Impulse);
    EXPECT_NEAR(w.velocity(b.body).z, 1, 1e-5f);
    EXPECT_LT(w.angularVelocity(b.body).y, -0.1f) << "a push at +x towards +z turns it about -y";
}

TEST(PhysicsWorld, ConstraintsFreezeAxes) {
    PhysicsWorld w({{0, -9.81f, 0}, 0.02f});
    const Thing b = thing(w, box({1, 1, 1}), {0, 5, 0});
    w.setConstraints(b.body, FreezePositionY | FreezeRotation);
    w.addForce(b.body, {3, 0, 0}, ForceMode::VelocityChange);
    w.addTorque(b.body, {1, 1, 1}, ForceMode::VelocityChange);
    stepFor(w, 0.5f);
    EXPECT_NEAR(w.bodyPosition(b.body).y, 5, 1e-4f) << "gravity cannot move a frozen axis";
    // The free axis still moves: 3 units a second for half a second is 1.5.
    EXPECT_NEAR(w.bodyPosition(b.body).x, 1.5f, 0.01f);
    EXPECT_EQ(w.angularVelocity(b.body), Vec3{});
}

TEST(PhysicsWorld, DragSlowsByItsRule) {
    PhysicsWorld w({{0, 0, 0}, 0.02f});
    const Thing b = thing(w, sphere(0.5f), {0, 0, 0});
    w.setDrag(b.body, 5);
    w.setVelocity(b.body, {10, 0, 0});
    w.step();
    // One step keeps 1 - 5 * 0.02 = 0.9 of the speed, so 10 becomes 9.
    EXPECT_NEAR(w.velocity(b.body).x, 10 * (1 - 5 * 0.02f), 1e-3f);
}

TEST(PhysicsWorld, GravityCanBeSwitchedOffPerBody) {
    PhysicsWorld w;
    const Thing a = thing(w, sphere(0.5f), {0, 5, 0});
    const Thing b = thing(w, sphere(0.5f), {3, 5, 0});
    w.setUseGravity(b.body, false);
    stepFor(w, 0.5f);
    EXPECT_LT(w.bodyPosition(a.body).y, 4);
    EXPECT_FLOAT_EQ(w.bodyPosition(b.body).y, 5);
}

TEST(PhysicsWorld, KinematicBodyFollowsMovesAndPushes) {
    PhysicsWorld w({{0, 0, 0}, 0.02f});
    const Thing pusher = thing(w, box({1, 1, 1}), {0, 0, 0}, BodyType::Kinematic);
    const Thing ball = thing(w, sphere(0.5f), {1.2f, 0, 0});
    for (int i = 0; i < 25; ++i) {
        // Each target lies 0.04 further on, which is 2 units a second. The box starts 0.2 short of
        // the ball and its front face ends at 1.5, so the ball's centre has to end near 2.
        w.moveBody(pusher.body, {0.04f * float(i + 1), 0, 0}, {});
        w.step();
    }
    EXPECT_NEAR(w.bodyPosition(pusher.body).x, 1.0f, 1e-4f);
    EXPECT_GT(w.bodyPosition(ball.body).x, 1.9f) << "the ball is pushed ahead";
    EXPECT_GT(w.velocity(ball.body).x, 0.5f);
}

TEST(PhysicsWorld, TeleportKeepsVelocity) {
    PhysicsWorld w({{0, 0, 0}, 0.02f});
    const Thing b = thing(w, sphere(0.5f), {0, 0, 0});
    w.setVelocity(b.body, {1, 0, 0});
    w.setBodyPose(b.body, {10, 0, 0}, Quat::euler(0, 90, 0));
    EXPECT_EQ(w.bodyPosition(b.body), (Vec3{10, 0, 0}));
    w.step();
    // One step at speed 1 adds 0.02 to the new place. The jump of 10 units must not count as
    // motion, and the quarter turn must not turn the velocity.
    EXPECT_NEAR(w.bodyPosition(b.body).x, 10.02f, 1e-4f);
    EXPECT_NEAR(w.velocity(b.body).x, 1, 1e-5f);
}

TEST(PhysicsWorld, CenterOfMassFollowsTheCollidersUnlessSet) {
    PhysicsWorld w({{0, 0, 0}, 0.02f});
    BodyDesc bd;
    bd.position = {1, 2, 3};
    const BodyId b = w.createBody(bd);
    ColliderDesc cd;
    cd.body = b;
    cd.shape = box({1, 1, 1});
    cd.position = {0, 1, 0};
    const ColliderId c = w.createCollider(cd);
    // centerOfMass is relative to the body and worldCenterOfMass is not: the collider sits 1 above
    // a body at height 2, which gives 1 and 3. Setting -1 by hand then gives 2 - 1 = 1.
    EXPECT_NEAR(w.centerOfMass(b).y, 1, 1e-5f);
    EXPECT_NEAR(w.worldCenterOfMass(b).y, 3, 1e-5f);
    EXPECT_NEAR(w.bodyPosition(b).y, 2, 1e-5f) << "the origin stays where it was put";
    w.setCenterOfMass(b, {0, -1, 0});
    EXPECT_NEAR(w.worldCenterOfMass(b).y, 1, 1e-5f);
    EXPECT_NEAR(w.bodyPosition(b).y, 2, 1e-5f);
    const Bounds bounds = w.colliderBounds(c);
    EXPECT_NEAR(bounds.center().y, 3, 1e-4f) << "the collider has not moved";
}

}  // namespace
}  // namespace miasto::test

namespace miasto::test {
namespace {

// A car's body is kinematic and its solid part turns with the car's model every step. A walker
// crossing its path still skips the start check of its clean moves (the part is not a fixed
// solid), and every move ends exactly where checking every start ends.
TEST(PhysicsWorld, PartsTurningOnAMovingBodyLeaveWalkersStartsClean) {
    struct Walk {
        std::vector<Vec3> positions;
        uint64_t skipped = 0;
    };
    // Plays the same 400 steps each time; the flag is the only difference between two runs.
    auto walk = [](bool skip) {
        PhysicsWorld w;
        w.setSkipCleanStarts(skip);
        ground(w);
        BodyDesc b;
        b.type = BodyType::Kinematic;
        b.position = {3, 0, 0};
        const BodyId car = w.createBody(b);
        ColliderDesc d;
        d.shape = box({1.9f, 0.8f, 3.8f});
        d.body = car;
        d.position = {0, 0.9f, 0};
        const ColliderId chassis = w.createCollider(d);
        MoverDesc m;
        m.position = {0, 0.05f, -10};
        m.center = {0, 1, 0};
        const MoverId id = w.createMover(m);
        Walk out;
        for (int i = 0; i < 400; ++i) {
            // The part turns 2 degrees a step while the car slides from x = 3 to about -3, across
            // the walker's line at x = 0. The walker covers 24 units in z over the same steps.
            w.setColliderPose(chassis, d.position, Quat::euler(0, float(i) * 2, 0));
            w.moveBody(car, {3 - float(i) * 0.015f, 0, 0}, {});
            CharacterMover& mover = *w.mover(id);
            mover.move({0, -0.3f, 0.06f});
            out.positions.push_back(mover.position());
            w.step();
        }
        out.skipped = w.skippedStartChecks();
        return out;
    };
    const Walk checked = walk(false), skipping = walk(true);
    EXPECT_GT(skipping.skipped, 300u) << "the walker's starts are clean most of the way";
    ASSERT_EQ(checked.positions.size(), skipping.positions.size());
    // Compared step by step, so a difference that later evens out still fails, and the index tells
    // where the paths parted.
    for (size_t i = 0; i < checked.positions.size(); ++i) ASSERT_EQ(checked.positions[i], skipping.positions[i]) << i;
    // The walker never asks to move in x, so any sideways offset comes from contact with the car.
    // Without it the runs could agree merely because nothing was met.
    EXPECT_LT(skipping.positions.back().x, -0.1f) << "the turning car pushed the walker aside on the way";
}

TEST(PhysicsWorldDeathTest, LayersOutsideTheMatrixAreAnEngineFaultInEveryBuild) {
    LayerMatrix m;
    // 32 and -1 are the first values past either end of the range. The check must not be a plain
    // assert, which a build with NDEBUG drops.
    EXPECT_DEATH(m.set(32, 0, true), "layers are 0..31");
    EXPECT_DEATH((void)m.row(-1), "layers are 0..31");
}

}  // namespace
}  // namespace miasto::test
