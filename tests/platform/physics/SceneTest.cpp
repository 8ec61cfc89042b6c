// Physics components in a small scene stepped by hand: the frame's physics part is the
// fixed-step callbacks, then the system's step.
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/ReflectionImpl.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace miasto::test {
namespace {

// Writes "<object>:<hook>:<other object>" for every notification it gets.
class Recorder : public Component {
public:
    // Shared by all recorders because addComponent creates them without arguments. PhysicsScene
    // points it at its own log, which has to happen before any hook runs; with two scenes alive,
    // both would write to the later one's log.
    static std::vector<std::string>* log;
    void onTriggerEnter(Collider& c) override { note("enter", c.gameObject().name()); }
    void onTriggerStay(Collider& c) override { note("stay", c.gameObject().name()); }
    void onTriggerExit(Collider& c) override { note("exit", c.gameObject().name()); }
    // Reads the first contact without checking, so it relies on an enter event bringing at least
    // one.
    void onCollisionEnter(const Collision& c) override {
        note("hit", c.gameObject->name());
        lastNormal = c.contacts[0].normal;
    }
    void onControllerColliderHit(const ControllerColliderHit& h) override { note("touch", h.gameObject->name()); }
    Vec3 lastNormal;

private:
    void note(const char* hook, const std::string& other) {
        log->push_back(gameObject().name() + ":" + hook + ":" + other);
    }
};
std::vector<std::string>* Recorder::log = nullptr;

// The type registry is one instance for the whole process, while every PhysicsScene and the
// constraints test call this, so the flag keeps the types from being added twice.
void registerOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    TypeRegistry& r = TypeRegistry::instance();
    // Collider may already have been registered by others, so it is looked up first. It is in
    // place before registerPhysicsTypes runs.
    if (!r.find("Collider")) r.add<Collider>("Collider");
    registerPhysicsTypes();
    r.add<Recorder>("TestRecorder");
}

// Declaration order matters: the scene is built with the address of `time`, so `time` has to come
// first and outlive it.
struct PhysicsScene {
    Time time;
    Scene scene{"test", Services{}, &time};
    PhysicsSystem* physics = nullptr;
    std::vector<std::string> log;

    PhysicsScene() {
        registerOnce();
        Recorder::log = &log;
        auto sys = std::make_unique<PhysicsSystem>(scene);
        // The plain pointer is taken before ownership moves into the scene, which keeps the system
        // alive from then on.
        physics = sys.get();
        scene.addSystem(std::move(sys));
    }
    // Adds no Rigidbody, so the box is fixed unless the caller adds one. The Recorder makes the
    // object report what it hears.
    GameObject* box(const std::string& name, Vec3 at, Vec3 size, bool trigger) {
        GameObject* o = scene.createObject(name);
        o->transform().setPosition(at);
        auto* c = o->addComponent<BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        o->addComponent<Recorder>();
        return o;
    }
    // Pending starts run before the fixed callbacks, so a component added between steps has
    // started by its first one. The flag is raised around the callbacks and the physics step
    // alike, and lowered again so that code between steps counts as outside.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            time.inFixedStep = true;
            scene.runPendingStarts();
            scene.dispatchFixedUpdate();
            physics->physicsStep(time.fixedDeltaTime);
            time.inFixedStep = false;
        }
    }
    // Empties the log as it returns it, so each check sees only what was written since the one
    // before.
    std::vector<std::string> take() { return std::exchange(log, {}); }
};

using Log = std::vector<std::string>;

// Walks one pair through enter, stay and exit, leaving once by deactivation and once by teleport.
// Both sides are told each time, the zone first.
TEST(PhysicsScene, TriggersReachBothObjectsDisabledComponentsIncluded) {
    PhysicsScene s;
    GameObject* zone = s.box("Zone", {0, 0, 0}, {4, 4, 4}, true);
    // A disabled component must still get trigger messages, so the zone's lines are expected
    // throughout.
    zone->getComponent<Recorder>()->setEnabled(false);
    GameObject* walker = s.scene.createObject("Walker");
    walker->transform().setPosition({10, 0, 0});
    walker->addComponent<CharacterController>();
    walker->addComponent<Recorder>();
    s.scene.begin();
    s.step();
    EXPECT_EQ(s.take(), Log{});

    // The zone reaches x = 2, so moving from 10 to 1 brings the walker inside. The messages come
    // with the next step.
    walker->getComponent<CharacterController>()->move({-9, 0, 0});
    s.step();
    EXPECT_EQ(s.take(), (Log{"Zone:enter:Walker", "Walker:enter:Zone"}));
    s.step();
    EXPECT_EQ(s.take(), (Log{"Zone:stay:Walker", "Walker:stay:Zone"}));

    // Switched off inside the volume: both sides hear the exit.
    walker->setActive(false);
    s.step();
    EXPECT_EQ(s.take(), (Log{"Zone:exit:Walker", "Walker:exit:Zone"}));
    // Coming back inside the volume is a new enter, not a continued stay, because the exit was
    // already given.
    walker->setActive(true);
    s.step();
    EXPECT_EQ(s.take(), (Log{"Zone:enter:Walker", "Walker:enter:Zone"}));
    // Teleported out by a transform write.
    walker->transform().setPosition({20, 0, 0});
    s.step();
    EXPECT_EQ(s.take(), (Log{"Zone:exit:Walker", "Walker:exit:Zone"}));
}

// The exit must come from the removal itself, since no step runs between it and the check.
TEST(PhysicsScene, AnOccupantDestroyedAfterTheLastStepStillGivesItsExit) {
    PhysicsScene s;
    s.box("Zone", {0, 0, 0}, {4, 4, 4}, true);
    GameObject* crate = s.box("Crate", {0, 0, 0}, {1, 1, 1}, false);
    // Kinematic, so gravity does not pull the crate out of the zone. It lies wholly inside, which
    // counts as touching.
    crate->addComponent<Rigidbody>()->isKinematic = true;
    s.scene.begin();
    s.step();
    EXPECT_EQ(s.take(), (Log{"Zone:enter:Crate", "Crate:enter:Zone"}));
    s.scene.destroy(crate);
    s.scene.flushDestroyed();  // the end of the frame, before any further step
    // Only the zone is left to hear the exit; the crate gets no line of its own.
    EXPECT_EQ(s.take(), (Log{"Zone:exit:Crate"}));
    s.step();
    // The pair was closed at removal, so the next step must not report the exit again.
    EXPECT_EQ(s.take(), Log{});
}

// The ground's top is at y = 0, so the ball comes to rest with its centre one radius, 0.5, above
// it.
TEST(PhysicsScene, FallingBodyLandsAndItsObjectFollows) {
    PhysicsScene s;
    s.box("Ground", {0, -0.5f, 0}, {20, 1, 20}, false);
    GameObject* ball = s.scene.createObject("Ball");
    ball->transform().setPosition({0, 3, 0});
    ball->addComponent<SphereCollider>();
    auto* rb = ball->addComponent<Rigidbody>();
    auto* rec = ball->addComponent<Recorder>();
    s.scene.begin();
    s.step(100);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(rb->velocity().y, 0, 0.05f);
    const Log log = s.take();
    // Asks for at least two lines, since a small bounce may add further hits after the first pair.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "Ground:hit:Ball");
    EXPECT_EQ(log[1], "Ball:hit:Ground");
    EXPECT_NEAR(rec->lastNormal.y, 1, 1e-3f) << "the ball's contact normal points away from the ground";

    // A field written by code takes effect at the next step.
    rb->isKinematic = true;
    ball->transform().setPosition({0, 5, 0});
    s.step(20);
    // After 20 steps the height is exactly what was written: as a kinematic body it no longer
    // falls, and the old simulated pose does not overwrite the transform.
    EXPECT_FLOAT_EQ(ball->transform().position().y, 5);
}

// The parent has the body and the child the only shape, so the two must act as one.
TEST(PhysicsScene, CollidersOfAChildMoveWithTheParentsBody) {
    PhysicsScene s;
    s.box("Ground", {0, -0.5f, 0}, {20, 1, 20}, false);
    GameObject* car = s.scene.createObject("Car");
    car->transform().setPosition({0, 2, 0});
    car->addComponent<Rigidbody>();
    GameObject* shell = s.scene.createObject("Shell", car);
    shell->transform().setLocalPosition({0, 1, 0});
    shell->addComponent<BoxCollider>();
    s.scene.begin();
    s.step(100);
    // The car has no collider of its own. The shell's centre is 1 above it and the box's bottom
    // 0.5 below that centre, so the bottom meets the ground at y = 0 when the car is at -0.5.
    EXPECT_NEAR(car->transform().position().y, -0.5f, 0.03f) << "the body rests on its child's box";
    const auto hit = s.physics->raycast({0, 5, 0}, {0, -1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject(), shell);
    // A hit names the child that owns the shape and, separately, the body on the parent that
    // carries it.
    EXPECT_EQ(hit->rigidbody, car->getComponent<Rigidbody>());
    EXPECT_FALSE(s.physics->raycast({0, 5, 0}, {0, -1, 0}, 3.4f, LayerMask::all(), true, car).has_value())
        << "the caster's own hierarchy is skipped";

    // Without its body the box stays where it is, fixed.
    s.scene.destroy(car->getComponent<Rigidbody>());
    // The destruction takes effect here, so the next step already finds the box without a body.
    s.scene.flushDestroyed();
    car->transform().setPosition({0, 3, 0});
    s.step(20);
    EXPECT_FLOAT_EQ(car->transform().position().y, 3);
    const auto moved = s.physics->raycast({0, 10, 0}, {0, -1, 0}, 10);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->gameObject(), shell);
    EXPECT_EQ(moved->rigidbody, nullptr);
    // The car at 3 puts the shell's centre at 4 and its top at 4.5.
    EXPECT_NEAR(moved->point.y, 4.5f, 1e-3f) << "the fixed box followed its object's teleport";
}

// The hull has no Recorder, so a line from the car's side can only come from the event being
// passed to the object that holds the body.
TEST(PhysicsScene, ABodysObjectHearsTheEventsOfItsChildrensColliders) {
    PhysicsScene s;
    s.box("Zone", {0, 0, 0}, {4, 4, 4}, true);
    GameObject* car = s.scene.createObject("Car");
    car->transform().setPosition({10, 0, 0});
    auto* rb = car->addComponent<Rigidbody>();
    rb->isKinematic = true;
    rb->useGravity = false;
    car->addComponent<Recorder>();
    GameObject* hull = s.scene.createObject("Hull", car);
    hull->addComponent<BoxCollider>();
    s.scene.begin();
    s.step();
    EXPECT_EQ(s.take(), Log{});
    // Teleports the parent; the hull is carried along and enters the zone, which reaches 2 from
    // the origin.
    car->transform().setPosition({0, 0, 0});
    s.step();
    // The other side is the hull, the collider that touched; the car hears it as its own.
    EXPECT_EQ(s.take(), (Log{"Zone:enter:Hull", "Car:enter:Zone"}));
}

// Runs without a single step: the hit, the grounded state and the new position must all be there
// when move returns.
TEST(PhysicsScene, ControllerHitsReachTheMoversObject) {
    PhysicsScene s;
    s.box("Ground", {0, -0.5f, 0}, {20, 1, 20}, false);
    GameObject* walker = s.scene.createObject("Walker");
    walker->transform().setPosition({0, 0.5f, 0});
    auto* cc = walker->addComponent<CharacterController>();
    cc->center = {0, 1, 0};
    walker->addComponent<Recorder>();
    s.scene.begin();
    // Drops anything logged while the scene began, so the later check sees only the move.
    s.take();
    // The result is a set of flags, so the test picks out the one for contact below.
    EXPECT_TRUE(cc->move({0, -1, 0}) & CollidedBelow);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_EQ(s.take(), (Log{"Walker:touch:Ground"}));
    // The controller stops its skin width above the ground instead of resting on it. Unblocked,
    // the move would have ended at y = -0.5.
    EXPECT_NEAR(walker->transform().position().y, cc->skinWidth, 1e-3f);
}

// Loads the field through its reflection entry, as scene data would, and writes it back out.
TEST(PhysicsScene, ConstraintsReadFromNamesListsAndNumbers) {
    registerOnce();
    // Loading and dumping take a resolver and a namer. Constraints refer to no objects, so stubs
    // that find nothing will do.
    struct NoRefs : RefResolver {
        Handle object(const std::string&) override { return {}; }
        Handle templateObject(const std::string&) override { return {}; }
        int layer(const nlohmann::json&) override { return 0; }
    } refs;
    struct Namer : RefNamer {
        nlohmann::json name(Handle) const override { return nullptr; }
    } namer;
    const FieldInfo* field = TypeRegistry::instance().find("Rigidbody")->findField("constraints");
    ASSERT_TRUE(field);
    struct Case {
        const char* text;
        uint32_t bits;  // 0xffffffff: refused
    };
    // A number is accepted only when it is made of known bits: 4 is FreezePositionY, while 1 is
    // refused. An unknown name or a boolean is refused as well.
    const Case cases[] = {
        {R"("FreezeAll")", FreezeAll}, {R"(["FreezePositionY", "FreezeRotation"])", FreezePositionY | FreezeRotation},
        {"4", FreezePositionY},        {R"("None")", ConstraintsNone},
        {R"("Frozen")", 0xffffffffu},  {"1", 0xffffffffu},
        {"true", 0xffffffffu},
    };
    for (const Case& c : cases) {
        // A fresh body for each row, so bits loaded by one cannot pass for the result of the next.
        Rigidbody rb;
        const auto value = nlohmann::json::parse(c.text);
        if (c.bits == 0xffffffffu) {
            EXPECT_THROW(field->load(rb, value, refs), FieldError) << c.text;
            continue;
        }
        field->load(rb, value, refs);
        EXPECT_EQ(rb.constraints.bits, c.bits) << c.text;
        nlohmann::json out;
        field->dump(rb, out, namer);
        Rigidbody again;
        field->load(again, out, refs);
        // Compares the bits and not the text, since one value can be written in several ways, such
        // as a number or a name.
        EXPECT_EQ(again.constraints.bits, c.bits) << "the dump reads back: " << out.dump();
    }
}

}  // namespace
}  // namespace miasto::test
