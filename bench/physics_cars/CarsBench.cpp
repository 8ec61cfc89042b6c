// Driven hover cars (the car controller and its capsule mover each, with the body's trigger) in a
// scene stepped by the engine, against a bare Bullet world holding the same shapes and moved the
// same way: per car per step an up, a sideways and a down sweep of the capsule and a pose write,
// then the world's step. The ratio of the two is the cost of our layers over Bullet's own work.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsSystem.h"
#include "registry/AllComponents.h"
#include "vehicles/TopDownController3DCar.h"

using namespace miasto;
using json = nlohmann::json;

namespace {

constexpr float kStep = 0.02f;
constexpr float kSpacing = 16;  // cars drive circles of radius 6 in cells this wide, never meeting
constexpr float kSpeed = 6;

Vec3 cell(int i, int n) {
    const int side = int(std::ceil(std::sqrt(float(n))));
    return {(float(i % side) - float(side) / 2.0f) * kSpacing, 0, (float(i / side) - float(side) / 2.0f) * kSpacing};
}

// Each car's requested velocity at a time: round a circle, each starting at its own phase.
Vec3 velocityAt(int i, double t) {
    const double a = t + i * 0.37;
    return {float(std::cos(a)) * kSpeed, 0, float(std::sin(a)) * kSpeed};
}

json carJson(int i, Vec3 at) {
    const std::string id = "car" + std::to_string(i), body = id + "body";
    return {
        {"id", id},
        {"name", "Car"},
        {"layer", 10},
        {"position", {at.x, at.y, at.z}},
        {"components",
         json::array({
             {{"type", "CharacterController"},
              {"height", 2},
              {"radius", 1},
              {"center", {0, 1, 0}},
              {"stepOffset", 0.3},
              {"slopeLimit", 30},
              {"skinWidth", 0.05}},
             {{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
             {{"type", "TopDownController3DCar"},
              {"Gravity", 30},
              {"_DamageOnTouch", {{"ref", body}}},
              {"autobody", {{"ref", body}}}},
         })},
        {"children",
         json::array(
             {{{"id", body},
               {"name", "Body"},
               {"components",
                json::array({
                    {{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {2.1, 1, 4.2}}, {"center", {0, 0.9, 0}}},
                    {{"type", "DamageOnTouch"}, {"ObstacleLayerMask", {11}}},
                })}}})}};
}

std::string writeScene(int n) {
    json objects = json::array();
    const float half = kSpacing * (std::ceil(std::sqrt(float(n))) / 2 + 1);
    objects.push_back({{"id", "ground"},
                       {"name", "Ground"},
                       {"layer", 8},
                       {"position", {0, -0.5, 0}},
                       {"components", json::array({{{"type", "BoxCollider"}, {"size", {half * 2, 1, half * 2}}}})}});
    for (int i = 0; i < n; ++i) objects.push_back(carJson(i, cell(i, n)));
    json scene = {{"name", "Cars"}, {"physics", {{"fixedDeltaTime", kStep}}}, {"objects", objects}};
    const auto path = std::filesystem::temp_directory_path() / ("miasto-cars-bench-" + std::to_string(n) + ".json");
    std::ofstream(path) << scene.dump();
    return path.string();
}

// The second argument 0 makes every move check its start for overlaps, as moves did before clean
// starts skipped it: the same run then shows what the skipping saves.
void BM_DrivenCars_Ours(benchmark::State& state) {
    const int n = int(state.range(0));
    EngineOptions options;
    Engine engine(options);
    const std::string file = writeScene(n);
    engine.start(file);
    std::filesystem::remove(file);
    if (state.range(1) == 0) PhysicsSystem::of(*engine.scene())->world().setSkipCleanStarts(false);
    std::vector<TopDownController3DCar*> cars = engine.scene()->findObjectsOfType<TopDownController3DCar>();
    double t = 0;
    auto frame = [&] {
        for (int i = 0; i < n; ++i) cars[i]->SetMovement(velocityAt(i, t));
        engine.frame(kStep);  // one physics step, then the frame's own callbacks
        t += kStep;
    };
    for (int i = 0; i < 20; ++i) frame();  // land and start driving
    for (auto _ : state) frame();
    state.SetItemsProcessed(state.iterations() * n);
    // Both worlds must really drive: the mean horizontal speed the cars reached.
    double speed = 0;
    for (TopDownController3DCar* c : cars) speed += Vec3{c->Velocity.x, 0, c->Velocity.z}.length();
    state.counters["speed"] = speed / n;
}

// The same shapes in Bullet alone: a kinematic capsule and its trigger box per car, the ground.
struct BareCars {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape groundShape{btVector3(1, 0.5f, 1)};
    btCapsuleShape capsule{1, 0};  // radius 1, height 2 with the caps
    btBoxShape bodyShape{btVector3(1.05f, 0.5f, 2.1f)};
    std::unique_ptr<btCollisionObject> ground;
    std::vector<std::unique_ptr<btRigidBody>> movers, bodies;
    std::vector<btVector3> positions;
    double lastDistance = 0;  // mean horizontal distance driven in the last step

    explicit BareCars(int n) {
        world.setGravity(btVector3(0, -9.81f, 0));
        const float half = kSpacing * (std::ceil(std::sqrt(float(n))) / 2 + 1);
        groundShape = btBoxShape(btVector3(half, 0.5f, half));
        ground = std::make_unique<btCollisionObject>();
        ground->setCollisionShape(&groundShape);
        ground->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        world.addCollisionObject(ground.get());
        for (int i = 0; i < n; ++i) {
            const Vec3 c = cell(i, n);
            positions.emplace_back(c.x, 0.05f, c.z);
            movers.push_back(kinematic(&capsule, false));
            bodies.push_back(kinematic(&bodyShape, true));
            place(i);
        }
    }
    ~BareCars() {
        for (auto& b : movers) world.removeRigidBody(b.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
        world.removeCollisionObject(ground.get());
    }
    std::unique_ptr<btRigidBody> kinematic(btCollisionShape* shape, bool trigger) {
        auto rb = std::make_unique<btRigidBody>(0, nullptr, shape);
        rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT |
                              (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        rb->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(rb.get());
        return rb;
    }
    void place(int i) {
        const btVector3 p = positions[i];
        movers[i]->setWorldTransform(btTransform(btQuaternion::getIdentity(), p + btVector3(0, 1, 0)));
        bodies[i]->setWorldTransform(btTransform(btQuaternion::getIdentity(), p + btVector3(0, 0.9f, 0)));
    }
    // One sweep of the capsule from its centre along motion; returns how far it got.
    btVector3 sweep(int i, btVector3 from, btVector3 motion) {
        btCollisionWorld::ClosestConvexResultCallback cb(from, from + motion);
        struct NotSelf : btCollisionWorld::ClosestConvexResultCallback {
            using ClosestConvexResultCallback::ClosestConvexResultCallback;
            const btCollisionObject* self[2] = {nullptr, nullptr};
            bool needsCollision(btBroadphaseProxy* p) const override {
                auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
                if (o == self[0] || o == self[1] ||
                    (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE))
                    return false;
                return ClosestConvexResultCallback::needsCollision(p);
            }
        } notSelf(from, from + motion);
        notSelf.self[0] = movers[i].get();
        notSelf.self[1] = bodies[i].get();
        world.convexSweepTest(&capsule, btTransform(btQuaternion::getIdentity(), from),
                              btTransform(btQuaternion::getIdentity(), from + motion), notSelf);
        return from + motion * (notSelf.hasHit() ? notSelf.m_closestHitFraction : 1);
    }
    void step(double t) {
        lastDistance = 0;
        for (size_t i = 0; i < positions.size(); ++i) {
            const btVector3 before = positions[i];
            const Vec3 v = velocityAt(int(i), t);
            btVector3 c = positions[i] + btVector3(0, 1, 0);
            c = sweep(int(i), c, btVector3(0, 0.3f, 0));                   // up by a step
            c = sweep(int(i), c, btVector3(v.x * kStep, 0, v.z * kStep));  // along
            c = sweep(int(i), c, btVector3(0, -0.6f, 0));                  // down, pressed to the ground
            positions[i] = c - btVector3(0, 1, 0);
            place(int(i));
            const btVector3 d = positions[i] - before;
            lastDistance += std::sqrt(d.x() * d.x() + d.z() * d.z()) / double(positions.size());
        }
        world.stepSimulation(kStep, 0, kStep);
    }
};

void BM_DrivenCars_Bare(benchmark::State& state) {
    const int n = int(state.range(0));
    BareCars w(n);
    double t = 0;
    for (int i = 0; i < 20; ++i, t += kStep) w.step(t);
    for (auto _ : state) {
        w.step(t);
        t += kStep;
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["speed"] = w.lastDistance / kStep;
}

BENCHMARK(BM_DrivenCars_Ours)->Args({100, 1})->Args({1000, 1})->Args({1000, 0})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrivenCars_Bare)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Prints each Ours/Bare pair's ratio after the usual table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const char* n : {"100", "1000"}) {
            auto ours = times.find(std::string("BM_DrivenCars_Ours/") + n + "/1"),
                 bare = times.find(std::string("BM_DrivenCars_Bare/") + n);
            if (ours == times.end() || bare == times.end()) continue;
            std::printf("%s driven cars: ours %.1f us, bare Bullet %.1f us per step, ratio %.2f\n", n, ours->second,
                        bare->second, ours->second / bare->second);
        }
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    registerAllComponents();
    logging::setConsoleEnabled(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
