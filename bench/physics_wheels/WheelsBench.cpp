// Cars on wheel colliders driving circles on a ground: our scene stepped by the engine against a
// bare Bullet world holding the same bodies, whose wheels cast the same suspension rays and get
// the same forces from the same tyre model, applied straight to the bodies. The ratio of the two
// is the cost of our layers over the work itself. Bullet's own raycast vehicle on the same cars
// is measured beside them, for scale.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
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
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelSolver.h"
#include "registry/AllComponents.h"

using namespace miasto;
using json = nlohmann::json;

namespace {

// Three benchmarks drive the same grid of cars and differ in who does the wheel work. The engine
// benchmark writes a scene to a temporary JSON file, loads it and steps whole frames, while the
// other two build a BareWorld and share the drive template, which needs a constructor taking a
// count, a step method and the car list. All of them use the constants and grid helpers below, so
// a change there alters every setup alike. Each runs 100 untimed steps before its timed loop and
// reports a mean speed after it. The reporter then looks up the collected times by benchmark
// function name and prints the ratios.
constexpr float kStep = 0.02f;
constexpr float kSpacing = 40;  // the circles the cars drive stay well inside cells this wide
constexpr float kMass = 1250;
constexpr float kDrag = 0.2f;  // holds them near 4.5 units/s
constexpr float kMotor = 200;  // N·m on each rear wheel
constexpr float kSteer = 10;   // degrees on the front wheels
constexpr float kRadius = 0.35f, kTravel = 0.3f;
const Vec3 kBoxSize{1.8f, 0.7f, 4.0f};
const Vec3 kBoxCenter{0, 0.85f, 0};  // of the chassis in the car's frame: the body's centre of mass
// Given in the car's frame, whose origin lies at ground level. The first two entries are the front
// pair, and front() depends on that order. The mounts sit at 0.41, just under the chassis box,
// whose bottom is at 0.85 - 0.35 = 0.5.
const Vec3 kMounts[4] = {{-0.85f, 0.41f, 1.3f}, {0.85f, 0.41f, 1.3f}, {-0.85f, 0.41f, -1.3f}, {0.85f, 0.41f, -1.3f}};

// Fills a square grid row by row, with the smallest side that holds n cars. For n = 100 the side
// is 10, so car 0 stands at (-200, 0, -200) and car 99 at (160, 0, 160).
Vec3 cell(int i, int n) {
    const int side = int(std::ceil(std::sqrt(float(n))));
    return {(float(i % side) - float(side) / 2.0f) * kSpacing, 0, (float(i / side) - float(side) / 2.0f) * kSpacing};
}

// Half the ground's width: half the grid plus one more cell on either side. For 100 cars it is 40
// * (5 + 1) = 240, which leaves 40 units beyond car 0.
float groundHalf(int n) { return kSpacing * (std::ceil(std::sqrt(float(n))) / 2 + 1); }

bool front(int k) { return k < 2; }

// The wheel object stays at height 0 and the collider's centre carries the mount's height, so the
// two add up to kMounts[k]. Torque goes to the rear wheels and steering to the front ones, as in
// the bare versions.
json carJson(int i, Vec3 at) {
    json wheels = json::array();
    for (int k = 0; k < 4; ++k) {
        const Vec3 m = kMounts[k];
        wheels.push_back({{"id", "car" + std::to_string(i) + "w" + std::to_string(k)},
                          {"name", "Wheel"},
                          {"position", {m.x, 0, m.z}},
                          {"components",
                           json::array({{{"type", "WheelCollider"},
                                         {"radius", kRadius},
                                         {"suspensionDistance", kTravel},
                                         {"center", {0, m.y, 0}},
                                         {"motorTorque", front(k) ? 0 : kMotor},
                                         {"steerAngle", front(k) ? kSteer : 0}}})}});
    }
    return {{"id", "car" + std::to_string(i)},
            {"name", "Car"},
            {"position", {at.x, at.y, at.z}},
            {"components",
             json::array({{{"type", "Rigidbody"}, {"mass", kMass}, {"drag", kDrag}},
                          {{"type", "BoxCollider"},
                           {"size", {kBoxSize.x, kBoxSize.y, kBoxSize.z}},
                           {"center", {kBoxCenter.x, kBoxCenter.y, kBoxCenter.z}}}})},
            {"children", wheels}};
}

// The ground box is 1 high and centred at -0.5, so its top lies at y = 0, where the cars' frames
// start. The caller gets the path and has to delete the file once the scene is loaded.
std::string writeScene(int n) {
    const float half = groundHalf(n);
    json objects =
        json::array({{{"id", "ground"},
                      {"name", "Ground"},
                      {"position", {0, -0.5, 0}},
                      {"components", json::array({{{"type", "BoxCollider"}, {"size", {half * 2, 1, half * 2}}}})}}});
    for (int i = 0; i < n; ++i) objects.push_back(carJson(i, cell(i, n)));
    json scene = {{"name", "Wheels"}, {"physics", {{"fixedDeltaTime", kStep}}}, {"objects", objects}};
    const auto path = std::filesystem::temp_directory_path() / ("miasto-wheels-bench-" + std::to_string(n) + ".json");
    std::ofstream(path) << scene.dump();
    return path.string();
}

void BM_WheeledCars_Ours(benchmark::State& state) {
    const int n = int(state.range(0));
    Engine engine(EngineOptions{});
    const std::string file = writeScene(n);
    engine.start(file);
    std::filesystem::remove(file);
    for (int i = 0; i < 100; ++i) engine.frame(kStep);  // onto the springs and up to speed
    for (auto _ : state) engine.frame(kStep);           // one physics step, then the frame's callbacks
    state.SetItemsProcessed(state.iterations() * n);
    // Every run must really drive: the cars' mean speed.
    double speed = 0;
    // The ground has a collider but no Rigidbody, so this sum covers the cars alone and dividing
    // by n gives their mean.
    for (Rigidbody* rb : engine.scene()->findObjectsOfType<Rigidbody>()) speed += rb->velocity().length();
    state.counters["speed"] = speed / n;
}

btVector3 bt(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// Bullet's damping for a drag of d per second, as our world sets it.
float bulletDamping(float drag) { return 1.0f - std::pow(1.0f - drag * kStep, 1.0f / kStep); }

// Bullet's world keeps plain pointers to its parts, shapes and bodies and owns none of them. The
// members are therefore declared so that the configuration, dispatcher, broadphase and solver
// outlive the world, and the shapes outlive the bodies using them.
struct BareWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape groundShape{btVector3(1, 0.5f, 1)};
    btBoxShape chassis{bt(kBoxSize * 0.5f)};
    // A plain collision object, as our world makes a fixed collider; Bullet's vehicle only stands
    // on bodies, so for it a static body.
    std::unique_ptr<btCollisionObject> ground;
    std::vector<std::unique_ptr<btRigidBody>> cars;

    BareWorld(int n, bool groundIsBody) {
        world.setGravity(btVector3(0, -9.81f, 0));
        const float half = groundHalf(n);
        // The member starts with a placeholder size because the real one depends on n. It has to
        // be replaced before any object takes the shape, as Bullet works out an object's bounds
        // when it is added.
        groundShape = btBoxShape(btVector3(half, 0.5f, half));
        const btTransform at(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0));
        if (groundIsBody) {
            auto body = std::make_unique<btRigidBody>(0, nullptr, &groundShape);
            body->setWorldTransform(at);
            world.addRigidBody(body.get());
            ground = std::move(body);
        } else {
            ground = std::make_unique<btCollisionObject>();
            ground->setCollisionShape(&groundShape);
            ground->setWorldTransform(at);
            world.addCollisionObject(ground.get());
        }
        btVector3 inertia;
        chassis.calculateLocalInertia(kMass, inertia);
        for (int i = 0; i < n; ++i) {
            auto rb = std::make_unique<btRigidBody>(kMass, nullptr, &chassis, inertia);
            // A Bullet body's origin is its centre of mass, here the middle of the box, so it is
            // placed kBoxCenter above the cell. Anything given in the car's frame must have
            // kBoxCenter subtracted before this transform is applied to it.
            rb->setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(cell(i, n) + kBoxCenter)));
            rb->setDamping(bulletDamping(kDrag), bulletDamping(0.05f));
            world.addRigidBody(rb.get());
            cars.push_back(std::move(rb));
        }
    }
    // Everything is taken out of the world while it still exists, since the members holding the
    // bodies are destroyed right after this runs. The upcast returns null for the plain collision
    // object, which picks the matching removal call.
    ~BareWorld() {
        for (auto& c : cars) world.removeRigidBody(c.get());
        if (auto* body = btRigidBody::upcast(ground.get()))
            world.removeRigidBody(body);
        else
            world.removeCollisionObject(ground.get());
    }
};

// The same suspension rays and tyre model as the wheel colliders, straight on Bullet.
struct BareWheels : BareWorld {
    // Four entries per car, at i * 4 + k, so wheel 2 of car 3 is entry 14. This is the one piece
    // of wheel state carried from step to step; the contacts are rebuilt each time.
    std::vector<float> spin;  // each wheel's angular velocity

    explicit BareWheels(int n) : BareWorld(n, false), spin(size_t(n) * 4, 0.0f) {}

    struct Ray : btCollisionWorld::ClosestRayResultCallback {
        Ray(const btVector3& a, const btVector3& b, const btCollisionObject* own)
            : ClosestRayResultCallback(a, b),
              self(own) {
            // Makes Bullet test convex shapes, such as the ground box, with its GJK convex cast
            // instead of the default simplex one, which affects both the hit and the cost.
            m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        }
        // Rejecting the car's own body keeps a wheel from standing on its own chassis, and does so
        // before the exact shape test is paid for. Other objects still go through the usual group
        // and mask filter.
        bool needsCollision(btBroadphaseProxy* p) const override {
            return p->m_clientObject != self && ClosestRayResultCallback::needsCollision(p);
        }
        const btCollisionObject* self;
    };

    // For each car, casts four rays, solves its wheels together and queues the resulting forces on
    // the body. The world moves only after the last car, so every ray sees the positions left by
    // the previous step.
    void step() {
        WheelContact contacts[4];
        for (size_t i = 0; i < cars.size(); ++i) {
            btRigidBody& body = *cars[i];
            const btTransform& t = body.getWorldTransform();
            const btMatrix3x3& basis = t.getBasis();
            const Vec3 up = fromBt(basis.getColumn(1));
            for (int k = 0; k < 4; ++k) {
                WheelContact& c = contacts[k];
                // The array is shared by all cars, so the reset keeps one car's contact and forces
                // from leaking into the next.
                c = WheelContact{};
                c.travel = kTravel;
                c.radius = kRadius;
                // The inertia of a solid disc, half of mass times radius squared: 0.5 * 20 * 0.35²
                // = 1.225.
                c.inertia = 0.5f * 20 * kRadius * kRadius;
                c.motorTorque = front(k) ? 0 : kMotor;
                c.angularVelocity = spin[i * 4 + k];
                const Vec3 top = fromBt(t * bt(kMounts[k] - kBoxCenter));
                const float reach = kTravel + kRadius;
                Ray ray(bt(top), bt(top - up * reach), &body);
                world.rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
                // A wheel in the air gets no contact geometry but keeps its torque and spin, and
                // still goes to solveWheels with the others.
                if (!ray.hasHit()) continue;
                const float distance = reach * ray.m_closestHitFraction;
                const Vec3 n = fromBt(ray.m_hitNormalWorld).normalized();
                const float steer = front(k) ? kSteer * kDeg2Rad : 0.0f;
                const Vec3 heading = fromBt(basis * btVector3(std::sin(steer), 0, std::cos(steer)));
                c.grounded = true;
                // On the first step the mount is 0.41 above the ground and the reach is 0.65, so
                // the hit fraction is about 0.63 and the compression 0.65 - 0.41 = 0.24. Nothing
                // is clamped here: a hit nearer than the wheel's radius gives more than kTravel.
                c.compression = reach - distance;
                c.point = top - up * distance;
                c.normal = n;
                // Removes the part of the heading along the normal, so forward lies in the
                // ground's plane even when the car pitches or rolls. Side is then perpendicular to
                // both; on flat ground a heading of +z gives +x.
                c.forward = (heading - n * Vec3::dot(n, heading)).normalized();
                c.side = Vec3::cross(n, c.forward);
            }
            WheelBody state;
            // Predicts the velocity the body would have after this step without its wheels. Bullet
            // adds gravity only inside stepSimulation, so the getTotalForce term doesn't hold it
            // and it is added here, -9.81 * 0.02 or about -0.2 units/s.
            const btVector3 v = body.getLinearVelocity() + body.getTotalForce() * (body.getInvMass() * kStep) +
                body.getGravity() * kStep;
            state.velocity = fromBt(v);
            state.angularVelocity = fromBt(body.getAngularVelocity());
            state.centerOfMass = fromBt(body.getCenterOfMassPosition());
            state.inverseMass = body.getInvMass();
            const btMatrix3x3& inv = body.getInvInertiaTensorWorld();
            for (int r = 0; r < 3; ++r)
                for (int s = 0; s < 3; ++s) state.inverseInertia[r][s] = inv[r][s];
            solveWheels(state, contacts, kStep);
            // Spin is stored for airborne wheels too, while forces are applied only at real
            // contacts. Bullet takes the point relative to the centre of mass, in world axes, and
            // gathers the forces until the coming step uses and clears them.
            for (int k = 0; k < 4; ++k) {
                spin[i * 4 + k] = contacts[k].angularVelocity;
                if (contacts[k].grounded)
                    body.applyForce(bt(contacts[k].force), bt(contacts[k].point) - body.getCenterOfMassPosition());
            }
        }
        // Zero substeps makes Bullet advance by exactly kStep once, with no time accumulator or
        // interpolation, so one call is one physics step.
        world.stepSimulation(kStep, 0, kStep);
    }
};

template <class World> void drive(benchmark::State& state) {
    const int n = int(state.range(0));
    World w(n);
    for (int i = 0; i < 100; ++i) w.step();
    for (auto _ : state) w.step();
    state.SetItemsProcessed(state.iterations() * n);
    double speed = 0;
    for (auto& c : w.cars) speed += c->getLinearVelocity().length();
    state.counters["speed"] = speed / n;
}

void BM_WheeledCars_Bare(benchmark::State& state) { drive<BareWheels>(state); }

// Bullet's own suspension-ray vehicle on the same bodies: its friction model differs, so this is
// a yardstick for the tyre work, not a twin.
struct RaycastVehicles : BareWorld {
    btDefaultVehicleRaycaster raycaster{&world};
    btRaycastVehicle::btVehicleTuning tuning;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;

    explicit RaycastVehicles(int n) : BareWorld(n, true) {
        // Bullet multiplies the suspension force by the chassis' mass, hence the division: 35000 /
        // 1250 = 28 for the spring and 3.6 for both dampers. Travel is expected in centimetres,
        // here 30.
        tuning.m_suspensionStiffness = 35000 / kMass;  // per unit of the chassis' mass
        tuning.m_suspensionDamping = 4500 / kMass;
        tuning.m_suspensionCompression = 4500 / kMass;
        tuning.m_maxSuspensionTravelCm = kTravel * 100;
        tuning.m_frictionSlip = 1;
        tuning.m_maxSuspensionForce = 20000;
        for (auto& c : cars) {
            // A body put to sleep would no longer be moved, and the timed loop would measure
            // parked cars.
            c->setActivationState(DISABLE_DEACTIVATION);
            auto v = std::make_unique<btRaycastVehicle>(tuning, c.get(), &raycaster);
            v->setCoordinateSystem(0, 1, 2);
            for (int k = 0; k < 4; ++k)
                v->addWheel(bt(kMounts[k] - kBoxCenter), btVector3(0, -1, 0), btVector3(-1, 0, 0), kTravel, kRadius,
                            tuning, front(k));
            for (int k = 0; k < 4; ++k) {
                if (front(k))
                    v->setSteeringValue(-kSteer * kDeg2Rad, k);
                else
                    v->applyEngineForce(kMotor / kRadius, k);
            }
            world.addAction(v.get());
            vehicles.push_back(std::move(v));
        }
    }
    // The world holds only pointers to the vehicles, so they are removed before the list frees
    // them. The base destructor runs later and removes the chassis bodies they refer to.
    ~RaycastVehicles() {
        for (auto& v : vehicles) world.removeAction(v.get());
    }
    // The wheel work is hidden in this call, as Bullet updates each vehicle added as an action
    // during the step.
    void step() { world.stepSimulation(kStep, 0, kStep); }
};

void BM_WheeledCars_BulletVehicle(benchmark::State& state) { drive<RaycastVehicles>(state); }

// The reporter finds these by function name, prints "100" in its text and labels times as
// microseconds. Renaming a function, or changing the count or the unit, needs the same change
// there.
BENCHMARK(BM_WheeledCars_Ours)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WheeledCars_Bare)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WheeledCars_BulletVehicle)->Arg(100)->Unit(benchmark::kMicrosecond);

// Prints the Ours/Bare ratio (and the raycast vehicle's time) after the usual table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // With repetitions, single runs are stored first and the median, reported after them,
    // overwrites them; the other aggregates are skipped. The key leaves out the argument, so a
    // second car count for the same function would replace the first.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Aggregate ? r.aggregate_name == "median" : true)
                times[r.run_name.function_name] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    // Each line is printed only if both of its benchmarks ran, so a filter that leaves one out
    // simply drops that ratio.
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto ours = times.find("BM_WheeledCars_Ours"), bare = times.find("BM_WheeledCars_Bare");
        auto vehicle = times.find("BM_WheeledCars_BulletVehicle");
        if (ours != times.end() && bare != times.end())
            std::printf(
                "100 wheeled cars: ours %.1f us, bare Bullet with the same wheels %.1f us per step, ratio %.2f\n",
                ours->second, bare->second, ours->second / bare->second);
        if (ours != times.end() && vehicle != times.end())
            std::printf("Bullet's raycast vehicle on the same cars: %.1f us per step (ours / it %.2f)\n",
                        vehicle->second, ours->second / vehicle->second);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    // The scene file names its components by type string, so the registration comes before any
    // benchmark loads a scene.
    registerAllComponents();
    logging::setConsoleEnabled(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
