// Navigation in the city: path queries through our mesh against the same queries made straight
// to Detour on the same mesh and the same seeded start and goal pairs; baking the city's mesh; and
// a city frame (logic and physics, headless) with 100 AI agents and 20 cars.
#include <benchmark/benchmark.h>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <random>
#include <vector>

#include "CityEngine.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/framework/AIActionNextWaypoint.h"
#include "platform/nav/NavSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/Scene.h"
#include "registry/AllComponents.h"

using namespace miasto;

// Every allocation the benchmark makes is counted, to show what a steady frame still allocates.
namespace {
size_t g_allocations = 0;
}  // namespace

// Kept out of line, so that the compiler does not pair their malloc and free with new and delete.
[[gnu::noinline]] void* operator new(size_t n) {
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace {

struct Pairs {
    std::vector<Vec3> from, to;
};

// Points spread over the city's streets and pavements, the same for every run.
Pairs pairs(NavMesh& mesh, int n) {
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> u(-36, 36);
    Pairs p;
    while (static_cast<int>(p.from.size()) < n) {
        Vec3 a, b;
        if (!mesh.nearestPoint({u(rng), 0, u(rng)}, a) || !mesh.nearestPoint({u(rng), 0, u(rng)}, b)) continue;
        if (a.y > 0.5f || b.y > 0.5f) continue;  // on the ground, not on a roof
        p.from.push_back(a);
        p.to.push_back(b);
    }
    return p;
}

struct Shared {
    std::unique_ptr<Engine> engine = bench::startCity();
    NavMesh& mesh = NavSystem::of(*engine->scene())->mesh();
    Pairs p = pairs(mesh, 64);
};

Shared& shared() {
    static Shared s;
    return s;
}

void BM_PathQuery_Ours(benchmark::State& state) {
    Shared& s = shared();
    std::vector<Vec3> corners;
    size_t i = 0, found = 0;
    for (auto _ : state) {
        found += s.mesh.findPath(s.p.from[i], s.p.to[i], corners);
        benchmark::DoNotOptimize(corners.data());
        i = (i + 1) % s.p.from.size();
    }
    state.counters["found"] = benchmark::Counter(double(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PathQuery_Ours);

void BM_PathQuery_Bare(benchmark::State& state) {
    Shared& s = shared();
    dtNavMeshQuery* q = dtAllocNavMeshQuery();
    q->init(s.mesh.detourMesh(), 2048);
    dtQueryFilter filter;
    const float ext[3] = {2, 4, 2};
    dtPolyRef polys[256];
    float straight[256 * 3];
    size_t i = 0, found = 0;
    for (auto _ : state) {
        const float sp[3] = {s.p.from[i].x, s.p.from[i].y, s.p.from[i].z};
        const float ep[3] = {s.p.to[i].x, s.p.to[i].y, s.p.to[i].z};
        dtPolyRef a = 0, b = 0;
        float ns[3], ne[3];
        q->findNearestPoly(sp, ext, &filter, &a, ns);
        q->findNearestPoly(ep, ext, &filter, &b, ne);
        int np = 0, nc = 0;
        q->findPath(a, b, ns, ne, &filter, polys, &np, 256);
        if (np > 0) {
            float end[3] = {ne[0], ne[1], ne[2]};
            if (polys[np - 1] != b) q->closestPointOnPoly(polys[np - 1], ep, end, nullptr);
            q->findStraightPath(ns, end, polys, np, straight, nullptr, nullptr, &nc, 256);
        }
        found += nc > 0;
        benchmark::DoNotOptimize(straight);
        i = (i + 1) % s.p.from.size();
    }
    state.counters["found"] = benchmark::Counter(double(found), benchmark::Counter::kAvgIterations);
    dtFreeNavMeshQuery(q);
}
BENCHMARK(BM_PathQuery_Bare);

void BM_BakeCity(benchmark::State& state) {
    Shared& s = shared();
    const NavGeometry g = NavSystem::gather(*s.engine->scene());
    for (auto _ : state) {
        NavMesh m;
        benchmark::DoNotOptimize(m.build(g));
    }
    state.counters["triangles"] = double(g.triangles.size() / 3);
}
BENCHMARK(BM_BakeCity)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// 80 pedestrians walking their rounds and 20 police cars after the player, with 20 parked hover
// cars: the logic and physics of one frame, headless.
// The measured frames, apart from the warm-up ones so that a profiler can take just these
// (valgrind --tool=callgrind --toggle-collect='*measuredFrames*').
[[gnu::noinline]] void measuredFrames(benchmark::State& state, Engine& engine) {
    for (auto _ : state) engine.frame(1.0f / 60.0f);
}

void BM_CityWithAgents(benchmark::State& state) {
    auto engine = bench::startCity();
    Scene& scene = *engine->scene();
    GameObject* ped = scene.findById("pedestrian");
    GameObject* cop = scene.findById("policeCar");
    GameObject* car = scene.findById("hoverCar");
    NavMesh& mesh = NavSystem::of(scene)->mesh();
    Pairs spots = pairs(mesh, 120);
    std::vector<GameObject*> rounds;
    for (GameObject* o : scene.objects())
        if (o->name() == "Waypoint") rounds.push_back(o);
    int agents = 0;
    for (int i = 0; i < 120 && ped && cop && car; ++i) {
        GameObject* t = i < 80 ? ped : i < 100 ? cop : car;
        GameObject* o = scene.instantiate(*t, spots.from[i], Quat{});
        agents += i < 100 && o != nullptr;
        // Each walker takes the round of the waypoints of one of the city's own walkers.
        if (i < 80 && o && rounds.size() >= 4)
            if (auto* next = o->getComponent<AIActionNextWaypoint>()) {
                const size_t r = (i % (rounds.size() / 4)) * 4;
                next->Waypoints.assign(rounds.begin() + r, rounds.begin() + r + 4);
            }
    }
    for (int i = 0; i < 30; ++i) engine->frame(1.0f / 60.0f);
    PhysicsWorld& world = PhysicsSystem::of(scene)->world();
    const uint64_t skippedBefore = world.skippedStartChecks();
    const uint64_t replayedBefore = world.replayedMoves();
    const size_t allocationsBefore = g_allocations;
    measuredFrames(state, *engine);
    state.counters["allocations"] =
        benchmark::Counter(double(g_allocations - allocationsBefore), benchmark::Counter::kAvgIterations);
    state.counters["agents"] = agents;
    // Moves a frame whose start needed no overlap check.
    state.counters["cleanStarts"] =
        benchmark::Counter(double(world.skippedStartChecks() - skippedBefore), benchmark::Counter::kAvgIterations);
    // Moves a frame asked just as their last, among unchanged neighbours, that took its outcome.
    state.counters["replayedMoves"] =
        benchmark::Counter(double(world.replayedMoves() - replayedBefore), benchmark::Counter::kAvgIterations);
}
// MIASTO_BENCH_FRAMES=N measures exactly N frames, the same ones in every run (for comparing
// instruction counts under a profiler); otherwise as many as fit in two seconds.
void cityFrames(benchmark::internal::Benchmark* b) {
    if (const char* n = std::getenv("MIASTO_BENCH_FRAMES"); n && std::atoi(n) > 0)
        b->Iterations(std::atoi(n));
    else
        b->MinTime(2.0);
}
BENCHMARK(BM_CityWithAgents)->Unit(benchmark::kMicrosecond)->Apply(cityFrames);

}  // namespace

BENCHMARK_MAIN();
