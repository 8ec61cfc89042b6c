#include "PhysicsFixture.h"

#include "platform/physics/CharacterMover.h"

#include <cmath>

namespace miasto::test {
namespace {

// A 2-unit capsule of radius 0.5 standing with its feet just above the ground at the origin.
struct MoverScene {
    PhysicsWorld w;
    ColliderId floor;
    MoverId id;
    explicit MoverScene(float feet = 0.05f) {
        floor = ground(w);
        MoverDesc d;
        d.position = {0, feet, 0};
        d.center = {0, 1, 0};
        id = w.createMover(d);
    }
    CharacterMover& m() { return *w.mover(id); }
    // Walks in steps of `step` with a little gravity each time; returns the flags seen.
    uint32_t walk(Vec3 step, int count) {
        uint32_t seen = 0;
        for (int i = 0; i < count; ++i) seen |= m().move(step + Vec3{0, -0.05f, 0});
        return seen;
    }
};

TEST(CharacterMover, StandsOnTheGroundAndReportsTheTouch) {
    MoverScene s(0.5f);
    std::vector<ControllerHit> hits;
    const uint32_t flags = s.m().move({0, -1, 0}, [&](const ControllerHit& h) { hits.push_back(h); });
    EXPECT_EQ(flags, uint32_t(CollidedBelow));
    EXPECT_TRUE(s.m().isGrounded());
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].collider, s.floor);
    EXPECT_NEAR(hits[0].normal.y, 1, 1e-3f);
    EXPECT_NEAR(hits[0].point.y, 0, 1e-3f);
    EXPECT_NEAR(hits[0].moveDirection.y, -1, 1e-5f);
    EXPECT_NEAR(hits[0].moveLength, 0.5f - s.m().skinWidth(), 1e-3f);
    EXPECT_NEAR(s.m().position().y, s.m().skinWidth(), 1e-3f) << "it stops a skin width off the ground";
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(s.m().move({0, -0.01f, 0}) & CollidedBelow) << "a small fall within the skin still touches";
    EXPECT_TRUE(s.m().move({0.1f, 0, 0}) & CollidedBelow) << "a level move lands again after its step lift";
    EXPECT_NEAR(s.m().position().y, s.m().skinWidth(), 1e-3f);
    s.m().setStepOffset(0);
    EXPECT_EQ(s.m().move({0.1f, 0, 0}), uint32_t(CollidedNone)) << "with no lift a level move touches nothing";
}

TEST(CharacterMover, SlidesAlongAWall) {
    MoverScene s;
    fixed(s.w, box({1, 4, 40}), {2, 2, 0});  // face at x = 1.5
    const uint32_t seen = s.walk({0.2f, 0, 0.2f}, 20);
    EXPECT_TRUE(seen & CollidedSides);
    EXPECT_LE(s.m().position().x, 1.0f) << "the capsule's side stops at the wall";
    EXPECT_GT(s.m().position().x, 0.85f);
    EXPECT_GT(s.m().position().z, 3.5f) << "the move along the wall goes on";
}

// A ramp rising towards +x from the ground at x = 2.
void ramp(PhysicsWorld& w, float degrees) {
    const float t = degrees * kDeg2Rad;
    const Vec3 centre{2 + 10 * std::cos(t) + 0.5f * std::sin(t), 10 * std::sin(t) - 0.5f * std::cos(t), 0};
    fixed(w, box({20, 1, 10}), centre, false, 0, Quat::euler(0, 0, degrees));
}

TEST(CharacterMover, ClimbsSlopesUpToTheLimitOnly) {
    struct Case {
        float degrees;
        bool climbs;
    };
    for (const Case c : {Case{30, true}, Case{40, true}, Case{55, false}, Case{70, false}}) {
        MoverScene s;
        ramp(s.w, c.degrees);
        s.walk({0.1f, 0, 0}, 60);
        if (c.climbs) {
            EXPECT_GT(s.m().position().y, 1.0f) << c.degrees << "°";
        } else {
            EXPECT_LT(s.m().position().y, 0.3f) << c.degrees << "°";
            EXPECT_LT(s.m().position().x, 2.0f) << c.degrees << "°";
        }
    }
}

TEST(CharacterMover, StepsOntoLedgesUpToTheStepOffset) {
    struct Case {
        float height;
        bool climbs;
    };
    for (const Case c : {Case{0.1f, true}, Case{0.25f, true}, Case{0.4f, false}, Case{0.8f, false}}) {
        MoverScene s;
        fixed(s.w, box({4, c.height, 10}), {3, c.height / 2, 0});  // front face at x = 1
        s.walk({0.1f, 0, 0}, 40);
        if (c.climbs) {
            EXPECT_NEAR(s.m().position().y, c.height + s.m().skinWidth(), 0.02f) << c.height;
            EXPECT_GT(s.m().position().x, 3.0f) << c.height;
        } else {
            EXPECT_LT(s.m().position().y, 0.1f) << c.height;
            EXPECT_LT(s.m().position().x, 0.55f) << c.height;
        }
    }
}

TEST(CharacterMover, TakesPartInTriggers) {
    MoverScene s;
    ColliderDesc zone;
    zone.shape = box({2, 2, 2});
    zone.position = {3, 1, 0};
    zone.isTrigger = true;
    const ColliderId z = s.w.createCollider(zone);
    s.w.step();
    EXPECT_TRUE(s.w.takeEvents().empty());
    s.walk({0.2f, 0, 0}, 12);
    EXPECT_NEAR(s.m().position().x, 2.4f, 1e-3f) << "a trigger does not block";
    s.w.step();
    const auto events = s.w.takeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].phase, ContactPhase::Enter);
    EXPECT_EQ(events[0].a, s.m().collider());
    EXPECT_EQ(events[0].b, z);
    s.m().setEnabled(false);
    s.w.step();
    ASSERT_EQ(s.w.takeEvents().size(), 1u) << "a disabled mover leaves";
}

TEST(CharacterMover, HitHandlerMayDestroyTheMoverAndWhatItTouched) {
    MoverScene s;
    const MoverId id = s.id;
    const uint32_t flags = s.m().move({0, -0.2f, 0}, [&](const ControllerHit& h) {
        s.w.destroyCollider(h.collider);
        s.w.destroyMover(id);
        EXPECT_TRUE(s.w.mover(id)) << "the mover stays until its move is over";
    });
    EXPECT_EQ(flags, uint32_t(CollidedBelow));
    EXPECT_FALSE(s.w.mover(id));
    EXPECT_FALSE(s.w.isValid(s.floor));
}

TEST(CharacterMover, BlocksDynamicBodiesAndIgnoresItsOwnBody) {
    MoverScene s;
    const Thing ball = thing(s.w, sphere(0.5f), {0, 4, 0});
    stepFor(s.w, 1.5f);
    EXPECT_GT(s.w.bodyPosition(ball.body).y, 2.4f) << "the ball lands on the capsule's top";

    MoverScene car;
    BodyDesc bd;
    bd.type = BodyType::Kinematic;
    bd.position = {0, 0.05f, 0};
    const BodyId body = car.w.createBody(bd);
    ColliderDesc shell;
    shell.body = body;
    shell.shape = box({1.4f, 1.4f, 1.4f});
    shell.position = {0, 1, 0};
    car.w.createCollider(shell);
    car.w.destroyMover(car.id);
    MoverDesc md;
    md.position = {0, 0.05f, 0};
    md.center = {0, 1, 0};
    md.body = body;
    car.id = car.w.createMover(md);
    car.walk({0.1f, 0, 0}, 10);
    EXPECT_NEAR(car.m().position().x, 1.0f, 1e-3f) << "the mover passes through its own body's collider";
}

// A drive past walls, a slope, a ledge, a kinematic slab crossing the path, a dynamic box, a
// teleport, a lying capsule turning and a wall moved into the way: with the start check skipped
// where a clean start makes it needless, every move ends exactly where checking every start ends.
TEST(CharacterMover, SkippingNeedlessStartChecksChangesNoMove) {
    struct Run {
        std::vector<Vec3> positions;
        std::vector<uint32_t> flags;
        uint64_t skipped = 0;
    };
    auto drive = [](bool skip, int direction) {
        PhysicsWorld w;
        w.setSkipCleanStarts(skip);
        ground(w);
        fixed(w, box({1, 4, 30}), {6, 2, 0});
        fixed(w, box({8, 1, 8}), {-8, 0.2f, 0}, false, 0, Quat::euler(0, 0, 12));
        fixed(w, box({4, 0.25f, 4}), {0, 0.125f, -7});
        const ColliderId gate = fixed(w, box({1, 3, 6}), {0, 1.5f, 40});
        const Thing slab = thing(w, box({3, 0.8f, 3}), {-20, 0.4f, 5}, BodyType::Kinematic);
        thing(w, box({1, 1, 1}), {3, 0.5f, 4});
        MoverDesc d;
        d.position = {0, 0.05f, 0};
        d.center = {0, 1, 0};
        d.direction = direction;
        d.height = direction == 1 ? 2.0f : 3.0f;
        const MoverId id = w.createMover(d);
        Run run;
        for (int i = 0; i < 600; ++i) {
            CharacterMover& m = *w.mover(id);
            const float a = float(i) * 0.02f;
            const Vec3 velocity{std::cos(a) * 6, 0, std::sin(a * 0.7f) * 6};
            if (direction != 1 && i % 60 < 10)
                m.setHeading(Quat::euler(0, float(i / 60) * 35, 0));  // turns now and then
            if (i == 200) m.setPose({0, 2, 20}, {});
            if (i == 300) w.setColliderPose(gate, m.position() + Vec3{0.9f, 1.5f, 0}, {});  // into its side
            w.moveBody(slab.body, {-20 + float(i) * 0.06f, 0.4f, 5}, {});
            run.flags.push_back(m.move(velocity * 0.02f + Vec3{0, -0.3f, 0}));
            run.positions.push_back(m.position());
            w.step();
        }
        run.skipped = w.skippedStartChecks();
        return run;
    };
    for (int direction : {1, 2}) {
        const Run checked = drive(false, direction), skipping = drive(true, direction);
        EXPECT_EQ(checked.skipped, 0u);
        EXPECT_GT(skipping.skipped, 300u) << "most starts are clean on a drive like this";
        ASSERT_EQ(checked.positions.size(), skipping.positions.size());
        for (size_t i = 0; i < checked.positions.size(); ++i) {
            ASSERT_EQ(checked.positions[i], skipping.positions[i]) << "move " << i << ", axis " << direction;
            ASSERT_EQ(checked.flags[i], skipping.flags[i]) << "move " << i << ", axis " << direction;
        }
    }
}

// A crowd of walkers and two lying capsules in a yard of walls, a low roof, a slope, a ledge, a ramp of
// triangles, loose boxes and a slab sliding through, with long strides, a teleport and a wall
// moved into one of them: every move, its flags and every touch it reports are the same whether
// its queries look only at what it gathered near its reach or walk the whole broadphase.
TEST(CharacterMover, QueriesAmongNearObjectsMatchWholeWalks) {
    struct Touch {
        ColliderId collider;
        Vec3 point, normal;
        float moveLength;
        bool operator==(const Touch&) const = default;
    };
    struct Run {
        std::vector<Vec3> positions;
        std::vector<uint32_t> flags;
        std::vector<Touch> touches;
    };
    auto drive = [](bool near) {
        PhysicsWorld w;
        ground(w);
        fixed(w, box({1, 4, 30}), {6, 2, 0});
        fixed(w, box({30, 4, 1}), {0, 2, 9});
        fixed(w, box({8, 1, 8}), {-8, 0.2f, 0}, false, 0, Quat::euler(0, 0, 12));
        fixed(w, box({4, 0.25f, 4}), {0, 0.125f, -7});
        fixed(w, box({3, 1.2f, 3}), {-3, 0.6f, -7});  // a ledge too high to step onto
        fixed(w, box({12, 0.3f, 6}), {0, 2.35f, 0});  // a low roof over the crowd's start
        auto ramp = std::make_shared<TriangleMesh>();
        ramp->vertices = {{2, 0, -2}, {5, 0, -2}, {5, 1, -5}, {2, 1, -5}};
        ramp->indices = {0, 1, 2, 0, 2, 3};
        ShapeDesc rampShape;
        rampShape.type = ShapeType::Mesh;
        rampShape.mesh = ramp;
        fixed(w, rampShape, {});
        const ColliderId gate = fixed(w, box({1, 3, 6}), {0, 1.5f, 40});
        const Thing slab = thing(w, box({3, 0.8f, 3}), {-20, 0.4f, 5}, BodyType::Kinematic);
        for (int k = 0; k < 4; ++k) thing(w, box({1, 1, 1}), {-2 + float(k) * 1.5f, 0.5f, 4});
        std::vector<MoverId> ids;
        for (int k = 0; k < 10; ++k) {
            MoverDesc d;
            d.position = {float(k % 5) * 1.1f - 2, 0.05f, float(k / 5) * 1.1f - 1};
            d.center = {0, 1, 0};
            d.direction = k < 8 ? 1 : 2;
            d.height = k < 8 ? 2.0f : 3.0f;
            ids.push_back(w.createMover(d));
        }
        Run run;
        for (int i = 0; i < 400; ++i) {
            w.moveBody(slab.body, {-20 + float(i) * 0.1f, 0.4f, 5}, {});
            if (i == 250) w.setColliderPose(gate, w.mover(ids[0])->position() + Vec3{0.9f, 1.5f, 0}, {});
            for (size_t k = 0; k < ids.size(); ++k) {
                CharacterMover& m = *w.mover(ids[k]);
                m.setNearQueries(near);
                const float a = float(i) * 0.02f + float(k);
                const float stride = i % 50 == 7 ? 1.5f : 0.12f;  // now and then a long stride
                if (k >= 8 && i % 40 < 8) m.setHeading(Quat::euler(0, float(i) * 7, 0));
                if (i == 150 && k == 3) m.setPose({3.5f, 3, -3.5f}, {});  // dropped over the ramp
                const Vec3 step{std::cos(a) * stride, i % 30 == 0 ? 0.2f : -0.3f, std::sin(a * 0.7f) * stride};
                run.flags.push_back(m.move(step, [&](const ControllerHit& h) {
                    run.touches.push_back({h.collider, h.point, h.normal, h.moveLength});
                }));
                run.positions.push_back(m.position());
            }
            w.step();
        }
        return run;
    };
    const Run walked = drive(false), gathered = drive(true);
    ASSERT_EQ(walked.positions.size(), gathered.positions.size());
    for (size_t i = 0; i < walked.positions.size(); ++i) {
        ASSERT_EQ(walked.positions[i], gathered.positions[i]) << "move " << i;
        ASSERT_EQ(walked.flags[i], gathered.flags[i]) << "move " << i;
    }
    ASSERT_EQ(walked.touches.size(), gathered.touches.size());
    for (size_t i = 0; i < walked.touches.size(); ++i)
        ASSERT_EQ(walked.touches[i], gathered.touches[i]) << "touch " << i;
    uint32_t seen = 0;
    for (uint32_t f : walked.flags) seen |= f;
    EXPECT_EQ(seen, uint32_t(CollidedSides | CollidedBelow | CollidedAbove))
        << "the drive meets walls, ground and a roof";
}

// Movers that ask the same move again and again among things that now and then change: a walker
// held against a wall, one pressing up under a roof, walkers waiting between walks, on a ramp and
// beside a box that is moved and reshaped, a walker at rest that a sliding slab pushes, loose
// boxes, a parked car that another car rams and keeps pushing. Every move, its flags and every
// touch are the same whether a repeated move takes the last outcome or is worked out again, and
// the same again when every query walks the whole broadphase.
TEST(CharacterMover, RepeatedMovesMatchMovesWorkedOutAgain) {
    struct Touch {
        ColliderId collider;
        Vec3 point, normal, direction;
        float moveLength;
        bool operator==(const Touch&) const = default;
    };
    struct Run {
        std::vector<Vec3> positions;
        std::vector<uint32_t> flags;
        std::vector<Touch> touches;
        uint64_t replayed = 0, skipped = 0;
    };
    auto drive = [](bool replays, bool near) {
        PhysicsWorld w;
        ground(w);
        fixed(w, box({1, 4, 30}), {6, 2, 0});           // a wall, face at x = 5.5
        fixed(w, box({6, 0.3f, 4}), {-3, 2.35f, -10});  // a low roof
        auto ramp = std::make_shared<TriangleMesh>();
        ramp->vertices = {{2, 0, -2}, {5, 0, -2}, {5, 1, -5}, {2, 1, -5}};
        ramp->indices = {0, 1, 2, 0, 2, 3};
        ShapeDesc rampShape;
        rampShape.type = ShapeType::Mesh;
        rampShape.mesh = ramp;
        fixed(w, rampShape, {});
        const ColliderId post = fixed(w, box({1, 2, 1}), {-7, 1, 3.2f});  // beside walker 3, moved and reshaped
        const Thing slab = thing(w, box({3, 0.8f, 3}), {-14, 0.4f, -4}, BodyType::Kinematic);
        std::vector<Thing> loose;
        for (int k = 0; k < 3; ++k) loose.push_back(thing(w, box({1, 1, 1}), {-2 + float(k) * 1.2f, 0.5f, 6}));
        std::vector<MoverId> ids;
        const Vec3 starts[] = {{3, 0.05f, 0},   {0, 0.05f, 2},     {-3, 0.05f, -10}, {-7, 0.05f, 2}, {3.5f, 1, -3.5f},
                               {-8, 0.05f, -4}, {-1, 0.05f, 4.2f}, {10, 0.05f, 10},  {10, 0.05f, 3}};
        for (size_t k = 0; k < std::size(starts); ++k) {
            MoverDesc d;
            d.position = starts[k];
            d.center = {0, 1, 0};
            if (k >= 7) {  // cars: lying along their heading
                d.direction = 2;
                d.height = 3;
                d.center = {0, 0.6f, 0};
                d.radius = 0.6f;
            }
            ids.push_back(w.createMover(d));
        }
        const Vec3 down{0, -0.3f, 0};
        Run run;
        for (int i = 0; i < 600; ++i) {
            // The slab slides into walker 5 and stops there.
            w.moveBody(slab.body, {-14 + std::min(float(i), 150.0f) * 0.04f, 0.4f, -4}, {});
            if (i % 100 == 40) w.setColliderPose(post, {-7, 1, i % 200 == 40 ? 3.2f : 2.9f}, {});
            if (i % 100 == 90) w.setColliderShape(post, box({1, 2, i % 200 == 90 ? 1.2f : 1.0f}), {});
            if (i == 300) w.setVelocity(loose[1].body, {0, 0, -2});  // knocked into walker 6
            const int phase = i % 120;
            const Vec3 asks[] = {
                {0.12f, -0.3f, 0},                              // 0: held against the wall
                phase < 60 ? Vec3{0.05f, -0.3f, 0.03f} : down,  // 1: walks, then waits
                {0, 0.2f, 0},                                   // 2: presses up under the roof
                down,                                           // 3: waits beside the post
                down,                                           // 4: stands on the ramp
                down,                                           // 5: waits until the slab comes
                i < 200 ? Vec3{0, -0.3f, 0.05f} : down,         // 6: leans on a loose box, then waits
                down,                                           // 7: a parked car
                // 8: drives into the parked car and on, waits, backs off and drives on again
                i < 250       ? Vec3{0, -0.3f, 0.1f}
                    : i < 400 ? down
                    : i < 440 ? Vec3{0, -0.3f, -0.05f}
                              : Vec3{0, -0.3f, 0.1f},
            };
            for (size_t k = 0; k < ids.size(); ++k) {
                CharacterMover& m = *w.mover(ids[k]);
                m.setReplays(replays);
                m.setNearQueries(near);
                if (k == 7 && i == 500) m.setHeading(Quat::euler(0, 30, 0));
                run.flags.push_back(m.move(asks[k], [&](const ControllerHit& h) {
                    run.touches.push_back({h.collider, h.point, h.normal, h.moveDirection, h.moveLength});
                }));
                run.positions.push_back(m.position());
            }
            w.step();
        }
        run.replayed = w.replayedMoves();
        run.skipped = w.skippedStartChecks();
        return run;
    };
    const Run walked = drive(false, false), worked = drive(false, true), replayed = drive(true, true);
    EXPECT_EQ(worked.replayed, 0u);
    EXPECT_GT(replayed.replayed, 2000u) << "most of these moves repeat the last one";
    EXPECT_EQ(worked.skipped, replayed.skipped) << "a taken outcome skips the start checks its move skipped";
    for (const Run* run : {&worked, &replayed}) {
        ASSERT_EQ(walked.positions.size(), run->positions.size());
        for (size_t i = 0; i < walked.positions.size(); ++i) {
            ASSERT_EQ(walked.positions[i], run->positions[i]) << "move " << i << ", replays " << run->replayed;
            ASSERT_EQ(walked.flags[i], run->flags[i]) << "move " << i << ", replays " << run->replayed;
        }
        ASSERT_EQ(walked.touches.size(), run->touches.size());
        for (size_t i = 0; i < walked.touches.size(); ++i)
            ASSERT_EQ(walked.touches[i], run->touches[i]) << "touch " << i << ", replays " << run->replayed;
    }
    uint32_t seen = 0;
    for (uint32_t f : walked.flags) seen |= f;
    EXPECT_EQ(seen, uint32_t(CollidedSides | CollidedBelow | CollidedAbove));
}

}  // namespace
}  // namespace miasto::test
