// The axis-driven wheeled car: the rear wheels' motor and handbrake, the front wheels' steering,
// and the visible wheels spinning and steering with them.
#include <gtest/gtest.h>

#include <functional>

#include "platform/input/Input.h"
#include "platform/physics/WheelCollider.h"
#include "platform/scene/ReflectionImpl.h"
#include "platform/scene/TestWorld.h"
#include "vehicles/CarCharacterMovement.h"

namespace miasto::test {
namespace {

constexpr float kStep = 0.02f;

// Runs after every other physics-step callback of the scene, to see what they left for the wheels.
class TestStepProbe : public Component {
public:
    static std::function<void()> onStep;
    void fixedUpdate() override {
        if (onStep) onStep();
    }
};
std::function<void()> TestStepProbe::onStep;

class AxisCar : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        registerAllComponents();
        if (!TypeRegistry::instance().find("TestStepProbe"))
            TypeRegistry::instance().add<TestStepProbe>("TestStepProbe");
    }
    void TearDown() override { TestStepProbe::onStep = nullptr; }
    TestWorld w{readJson(fixture("wheeled/AxisCar.json"))};
    Input& input() { return w.engine().input(); }
    WheelCollider& wheel(const char* id) { return *w.comp<WheelCollider>(id); }
};

TEST_F(AxisCar, VerticalDrivesTheRearWheelsAndHorizontalSteersTheFront) {
    input().setAxis("Vertical", 0.5f);
    input().setAxis("Horizontal", -1);
    w.frames(1, kStep);
    EXPECT_EQ(wheel("rl").motorTorque, 2000);
    EXPECT_EQ(wheel("rr").motorTorque, 2000);
    EXPECT_EQ(wheel("fl").motorTorque, 0);
    EXPECT_EQ(wheel("fl").steerAngle, -30);
    EXPECT_EQ(wheel("fr").steerAngle, -30);
    EXPECT_EQ(wheel("rr").steerAngle, 0);
    for (const char* id : {"fl", "fr", "rl", "rr"}) EXPECT_EQ(wheel(id).brakeTorque, 0) << id;
}

// Holding "Jump" brakes only the rear wheels, 20 × 500; the physics step still hands them the
// throttle's motor torque, which the frame then takes away again.
TEST_F(AxisCar, TheHandbrakeHoldsTheRearWheelsWhileTheirMotorStillFollowsTheThrottle) {
    std::vector<float> motorInStep, brakeInStep;
    TestStepProbe::onStep = [&] {
        motorInStep.push_back(wheel("rl").motorTorque);
        brakeInStep.push_back(wheel("rl").brakeTorque);
    };
    w.scene().createObject("Probe")->addComponent<TestStepProbe>();
    input().setAxis("Vertical", 1);
    input().setButton("Jump", true);
    w.frames(3, kStep);
    EXPECT_TRUE(w.comp<CarCharacterMovement>("car")->braked);
    EXPECT_EQ(wheel("rl").brakeTorque, 10000);
    EXPECT_EQ(wheel("rr").brakeTorque, 10000);
    EXPECT_EQ(wheel("fl").brakeTorque, 0);
    EXPECT_EQ(wheel("rl").motorTorque, 0);
    ASSERT_EQ(motorInStep.size(), 3u);
    EXPECT_EQ(motorInStep.back(), 4000);
    EXPECT_EQ(brakeInStep.back(), 10000);

    input().setButton("Jump", false);
    w.frames(2, kStep);
    EXPECT_EQ(wheel("rl").brakeTorque, 0);
    EXPECT_EQ(wheel("rl").motorTorque, 4000);
}

// The visible wheels turn as far as their wheels do, and the front ones keep pointing where
// they steer however far they have spun.
TEST_F(AxisCar, TheVisibleWheelsSpinWithTheirWheelsAndTheFrontOnesKeepTheirHeading) {
    w.frames(20, kStep);
    input().setAxis("Vertical", 0.3f);
    input().setAxis("Horizontal", 0.5f);
    GameObject* car = w.obj("car");
    for (int i = 0; i < 150; ++i) {
        const Quat before = w.obj("rlModel")->transform().localRotation();
        w.frames(1, kStep);
        const Quat after = w.obj("rlModel")->transform().localRotation();
        const float turned = std::abs(wheel("rl").rpm) / 60 * 360 * kStep;
        if (turned < 90) {
            EXPECT_NEAR(Quat::angle(before, after), turned, 0.05f) << i;
        }
        // The axle of a steered wheel: its heading about the car's up, free of the spin.
        for (const char* id : {"flModel", "frModel"}) {
            const Vec3 axle = car->transform().inverseTransformDirection(w.obj(id)->transform().right());
            EXPECT_NEAR(std::atan2(-axle.z, axle.x) * kRad2Deg, 15, 0.01f) << id << " " << i;
        }
    }
    EXPECT_GT(wheel("rl").rpm, 100);  // it did spin past many quarter turns
}

}  // namespace
}  // namespace miasto::test
