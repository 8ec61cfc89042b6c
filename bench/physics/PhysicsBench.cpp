// Our world against a bare Bullet world holding the same bodies, stepped and queried the same way.
// Compare each Ours benchmark with its Bare twin of the same argument.
#include "platform/physics/CapsuleCast.h"
#include "platform/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <random>
#include <vector>

using namespace miasto;

namespace {

// Ours gets this length in its settings and Bare in its stepSimulation call, so one step covers
// the same 0.02 s in both.
constexpr float kStep = 0.02f;

// Boxes on a grid two units apart, resting on a wide ground slab whose top is y = 0.
std::vector<Vec3> grid(int n) {
    std::vector<Vec3> out;
    // The smallest square grid that holds n boxes: 1,000 gives a side of 32, so x runs from -32 to
    // 30, and the last row holds just 8. A centre at 0.5 puts the underside of a unit box on the
    // ground.
    const int side = int(std::ceil(std::sqrt(float(n))));
    for (int i = 0; i < n; ++i)
        out.push_back({float(i % side) * 2 - float(side), 0.5f, float(i / side) * 2 - float(side)});
    return out;
}

// 1,000 unit boxes scattered over 100 x 100, a fixed seed.
std::vector<Vec3> scatter() {
    std::mt19937 rng(7);
    // A ray at height 1.5 can meet boxes centred between 1 and 2; the others lie above or below
    // it. Boxes may overlap, which causes no motion because they are added as fixed.
    std::uniform_real_distribution<float> xz(-50, 50), y(0, 3);
    std::vector<Vec3> out;
    for (int i = 0; i < 1000; ++i) out.push_back({xz(rng), y(rng), xz(rng)});
    return out;
}

// Has the same ground, addBody and addFixed as Bare, which lets stepBoxes take either one as its
// World.
struct Ours {
    PhysicsWorld w{PhysicsSettings{{0, -9.81f, 0}, kStep}};
    void ground(float half) {
        ColliderDesc g;
        // These are full extents, where Bare passes half extents to btBoxShape: half = 200 gives a
        // slab 400 by 1 by 400, and a centre at -0.5 puts its top at y = 0.
        g.shape.size = {half * 2, 1, half * 2};
        g.position = {0, -0.5f, 0};
        w.createCollider(g);
    }
    void addBody(Vec3 p, bool canSleep) {
        BodyDesc b;
        b.position = p;
        b.canSleep = canSleep;
        // The shape stays at the defaults of ColliderDesc, so the two worlds hold equal boxes as
        // long as those defaults describe a unit box.
        ColliderDesc c;
        c.body = w.createBody(b);
        w.createCollider(c);
    }
    void addFixed(Vec3 p) {
        ColliderDesc c;
        c.position = p;
        w.createCollider(c);
    }
};

struct Bare {
    // The world keeps pointers to these four, so they must be declared before it and so outlive
    // it.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    btBoxShape unit{btVector3(0.5f, 0.5f, 0.5f)};
    Bare() { world.setGravity(btVector3(0, -9.81f, 0)); }
    ~Bare() {
        // The objects are destroyed before the world, whose own destructor goes through whatever
        // it still holds, so they have to be taken out first. For the plain objects of addFixed,
        // upcast gives null.
        for (auto& o : objects) {
            if (auto* rb = btRigidBody::upcast(o.get()))
                world.removeRigidBody(rb);
            else
                world.removeCollisionObject(o.get());
        }
    }
    void ground(float half) {
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(half, 0.5f, half)));
        // Bullet treats a body of mass 0 as static, so gravity does not move the slab.
        auto* rb = new btRigidBody(0, nullptr, shapes.back().get());
        rb->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        objects.emplace_back(rb);
        world.addRigidBody(rb);
    }
    void addBody(Vec3 p, bool canSleep) {
        btVector3 inertia;
        // For mass 1 and sides of 1 this gives 1/6 about each axis; with zero inertia the box
        // could not be turned by contacts.
        unit.calculateLocalInertia(1, inertia);
        auto* rb = new btRigidBody(1, nullptr, &unit, inertia);
        rb->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        rb->setDamping(0, 0.05f);
        // Without this Bullet would put resting boxes to sleep, and the awake benchmark would
        // measure an idle world.
        if (!canSleep) rb->setActivationState(DISABLE_DEACTIVATION);
        objects.emplace_back(rb);
        world.addRigidBody(rb);
    }
    void addFixed(Vec3 p) {
        // Ray and sweep tests need no rigid body, and a plain collision object is not moved by the
        // simulation.
        auto* o = new btCollisionObject();
        o->setCollisionShape(&unit);
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        objects.emplace_back(o);
        world.addCollisionObject(o);
    }
};

// Fills a world with a grid of boxes, lets them settle untimed, then times single steps. The awake
// flag decides both whether boxes may sleep and how long they settle.
template <class World> void stepBoxes(benchmark::State& state, bool awake) {
    World w;
    w.ground(200);
    for (Vec3 p : grid(int(state.range(0)))) w.addBody(p, !awake);
    auto step = [&] {
        if constexpr (std::is_same_v<World, Ours>) {
            w.w.step();
            // Collecting the events is part of the measured time; the Bare branch has no such
            // work.
            benchmark::DoNotOptimize(w.w.takeEvents());
        } else {
            // With 0 substeps Bullet advances once by exactly the time passed in, instead of
            // saving it up and interpolating.
            w.world.stepSimulation(kStep, 0, kStep);
        }
    };
    // 200 steps are 4 s of simulated time, beyond the 2 s of rest Bullet asks for by default
    // before a body sleeps; 10 steps are 0.2 s.
    for (int i = 0; i < (awake ? 10 : 200); ++i) step();  // settle; asleep after 200 steps
    for (auto _ : state) step();
    // Counts one item per box and step, so rates for 100 and 1,000 boxes can be compared.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_StepAwake_Ours(benchmark::State& s) { stepBoxes<Ours>(s, true); }
void BM_StepAwake_Bare(benchmark::State& s) { stepBoxes<Bare>(s, true); }
void BM_StepAsleep_Ours(benchmark::State& s) { stepBoxes<Ours>(s, false); }
void BM_StepAsleep_Bare(benchmark::State& s) { stepBoxes<Bare>(s, false); }
BENCHMARK(BM_StepAwake_Ours)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepAwake_Bare)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepAsleep_Ours)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepAsleep_Bare)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Query origins and directions, the same for both worlds.
struct Probes {
    std::vector<Vec3> from, dir;
    Probes() {
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> xz(-45, 45), a(0, 2 * kPi);
        for (int i = 0; i < 256; ++i) {
            // Starts stay within 45 of the centre, inside the field of 50. The directions are
            // horizontal and of unit length, so a length multiplies them directly.
            from.push_back({xz(rng), 1.5f, xz(rng)});
            const float t = a(rng);
            dir.push_back({std::cos(t), 0, std::sin(t)});
        }
    }
};

void BM_Ray_Ours(benchmark::State& state) {
    Ours w;
    for (Vec3 p : scatter()) w.addFixed(p);
    const Probes probes;
    const float len = float(state.range(0));
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        // The mask wraps the index at 256, the number of probes, and works because that is a power
        // of two: query 256 uses probe 0 again.
        const size_t k = i++ & 255;
        hits += w.w.raycast(probes.from[k], probes.dir[k], len).has_value();
    }
    // Shows whether both worlds answer alike. The twins may run different numbers of iterations,
    // so small differences can come from a partly finished round of probes.
    state.counters["hitRate"] = double(hits) / double(i);
}

void BM_Ray_Bare(benchmark::State& state) {
    Bare w;
    for (Vec3 p : scatter()) w.addFixed(p);
    const Probes probes;
    const float len = float(state.range(0));
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        const size_t k = i++ & 255;
        // Bullet wants two end points where raycast takes a direction and a length.
        const Vec3 a = probes.from[k], b = a + probes.dir[k] * len;
        btCollisionWorld::ClosestRayResultCallback cb(btVector3(a.x, a.y, a.z), btVector3(b.x, b.y, b.z));
        w.world.rayTest(cb.m_rayFromWorld, cb.m_rayToWorld, cb);
        hits += cb.hasHit();
    }
    state.counters["hitRate"] = double(hits) / double(i);
}
BENCHMARK(BM_Ray_Ours)->Arg(2)->Arg(20)->Arg(100);
BENCHMARK(BM_Ray_Bare)->Arg(2)->Arg(20)->Arg(100);

void BM_CapsuleSweep_Ours(benchmark::State& state) {
    Ours w;
    for (Vec3 p : scatter()) w.addFixed(p);
    const Probes probes;
    // Benchmark arguments are whole numbers, so the length is given in tenths: 2 means 0.2 units
    // and 200 means 20.
    const float len = float(state.range(0)) / 10;
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        const size_t k = i++ & 255;
        const Vec3 c = probes.from[k];
        hits += w.w.capsuleCast(c - Vec3{0, 0.5f, 0}, c + Vec3{0, 0.5f, 0}, 0.5f, probes.dir[k], len).has_value();
    }
    state.counters["hitRate"] = double(hits) / double(i);
}

void BM_CapsuleSweep_Bare(benchmark::State& state) {
    Bare w;
    for (Vec3 p : scatter()) w.addFixed(p);
    const Probes probes;
    const float len = float(state.range(0)) / 10;
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        const size_t k = i++ & 255;
        const Vec3 c = probes.from[k], e = c + probes.dir[k] * len;
        // Bullet's height is the distance between the centres of the end spheres, so this capsule
        // is 2 units tall in all. Building it is timed as well.
        const btCapsuleShape capsule(0.5f, 1.0f);
        btCollisionWorld::ClosestConvexResultCallback cb(btVector3(c.x, c.y, c.z), btVector3(e.x, e.y, e.z));
        w.world.convexSweepTest(&capsule, btTransform(btQuaternion::getIdentity(), cb.m_convexFromWorld),
                                btTransform(btQuaternion::getIdentity(), cb.m_convexToWorld), cb);
        hits += cb.hasHit();
    }
    state.counters["hitRate"] = double(hits) / double(i);
}
BENCHMARK(BM_CapsuleSweep_Ours)->Arg(2)->Arg(200);
BENCHMARK(BM_CapsuleSweep_Bare)->Arg(2)->Arg(200);

// One capsule cast against one box, the narrow phase of a mover's sweep: 256 turned boxes, each
// with an upright capsule aimed at it from a few units away (most hit, at a face, an edge or a
// corner). Ours goes through the direct cast; Bare through Bullet's convex cast of the same pair.
struct BoxCasts {
    btCapsuleShape capsule{0.5f, 1.0f};
    std::vector<std::unique_ptr<btBoxShape>> boxes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btTransform> from, to;
    BoxCasts() {
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> u(-1, 1);
        for (int i = 0; i < 256; ++i) {
            // Half extents are 1 to 3 across and 0.5 to 1.5 up. The objects below keep a raw
            // pointer to the shape, which boxes owns.
            boxes.push_back(std::make_unique<btBoxShape>(btVector3(2 + u(rng), 1 + u(rng) * 0.5f, 2 + u(rng))));
            objects.push_back(std::make_unique<btCollisionObject>());
            btQuaternion turn(u(rng), u(rng), u(rng), 1 + u(rng));
            objects.back()->setCollisionShape(boxes.back().get());
            objects.back()->setWorldTransform(btTransform(turn.normalized(), btVector3(u(rng), u(rng), u(rng)) * 50));
            const btVector3 at = objects.back()->getWorldTransform().getOrigin();
            const btVector3 off = btVector3(u(rng), u(rng), u(rng)).normalized() * 5;
            from.emplace_back(btQuaternion::getIdentity(), at + off);
            // The cast starts 5 units from the box's centre and ends about 1 unit beyond it on the
            // far side, shifted by up to 1 on each axis so that it does not always aim at the
            // middle.
            to.emplace_back(btQuaternion::getIdentity(), at + off * -0.2f + btVector3(u(rng), u(rng), u(rng)));
        }
    }
};

struct ClosestCast : btCollisionWorld::ConvexResultCallback {
    // The fraction starts at 1 and hasHit looks for a smaller one, so storing it is enough. Each
    // cast needs a new callback, or an earlier hit would carry over.
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        return m_closestHitFraction = r.m_hitFraction;
    }
};

void BM_CapsuleBoxCast_Ours(benchmark::State& state) {
    const BoxCasts casts;
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        const size_t k = i++ & 255;
        ClosestCast cb;
        sweepCapsuleSingle(&casts.capsule, casts.from[k], casts.to[k], casts.objects[k].get(), cb);
        hits += cb.hasHit();
    }
    state.counters["hitRate"] = double(hits) / double(i);
}

void BM_CapsuleBoxCast_Bare(benchmark::State& state) {
    const BoxCasts casts;
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        const size_t k = i++ & 255;
        ClosestCast cb;
        btCollisionObject* o = casts.objects[k].get();
        // Tests this one pair directly with no broadphase search, as the twin does; the final 0 is
        // the allowed penetration.
        btCollisionWorld::objectQuerySingle(&casts.capsule, casts.from[k], casts.to[k], o, o->getCollisionShape(),
                                            o->getWorldTransform(), cb, 0);
        hits += cb.hasHit();
    }
    state.counters["hitRate"] = double(hits) / double(i);
}
BENCHMARK(BM_CapsuleBoxCast_Ours);
BENCHMARK(BM_CapsuleBoxCast_Bare);

}  // namespace

BENCHMARK_MAIN();
