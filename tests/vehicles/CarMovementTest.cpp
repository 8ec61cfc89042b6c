// Driving a hover car: the acceleration ramp, coasting, the hover mode's yaw and tilt, and the
// speed cap, with the stick driven through the input axes as a player would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "CarScene.h"
#include "platform/anim/Animator.h"
#include "platform/framework/Character.h"
#include "platform/render/components/ParticleSystem.h"
#include "vehicles/CharacterCarMovement.h"
#include "vehicles/TopDownController3DCar.h"

namespace miasto::test {
namespace {

constexpr float kStep = 0.02f;  // one physics step (and one input sample) per frame

json movementScene(bool hover) {
    json scene = readJson(fixture("vehicles/Car.json"));
    componentOf(objectById(scene, "car"), "CharacterCarMovement")["ModernHoover"] = hover;
    if (hover) componentOf(objectById(scene, "car"), "CharacterOrientation3DCar")["enabled"] = false;
    return scene;
}

struct Stick {
    const char* name;
    Vec2 value;
};

class Ramp : public ::testing::TestWithParam<Stick> {};

// Each steering run moves the ramp 10 x dt of the way to full, and the run happens twice a frame,
// so after n moving frames the request is 6 x (1 - 0.8^(2n)), whatever the stick's deflection.
TEST_P(Ramp, AnyDeflectionRampsTowardsTopSpeedTwiceAFrame) {
    TestWorld w(movementScene(false));
    auto* m = w.comp<CharacterCarMovement>("car");
    w.frames(2, kStep);
    w.engine().input().setAxis("Horizontal", GetParam().value.x);
    w.engine().input().setAxis("Vertical", GetParam().value.y);
    int moving = 0;
    for (int i = 0; i < 80; ++i) {
        w.frames(1, kStep);
        if (m->_verticalMovemento == 0 && m->_horizontalMovemento == 0) continue;  // the sample lags a frame
        ++moving;
        const float expected = 6.0f * (1.0f - std::pow(0.8f, 2.0f * float(moving)));
        ASSERT_NEAR(m->_movementVector.length(), expected, 1e-3f) << "frame " << moving;
    }
    EXPECT_NEAR(m->_movementVector.length(), 6.0f, 1e-4f);
    EXPECT_LE(m->_movementVector.length(), 6.0f);
    Character* character = w.comp<Character>("car");
    EXPECT_EQ(character->MovementState, MovementStates::Walking);
    EXPECT_FLOAT_EQ(w.comp<Animator>("model")->GetFloat("Speed"),
                    w.comp<TopDownController3DCar>("car")->CurrentMovement.length());
    EXPECT_TRUE(w.comp<Animator>("model")->GetBool("Walking"));
}

INSTANTIATE_TEST_SUITE_P(Sticks, Ramp,
                         ::testing::Values(Stick{"Full", {0, 1}}, Stick{"Half", {0, 0.5f}},
                                           Stick{"Diagonal", {0.3f, -0.3f}}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(CarMovement, ReleasingTheStickCoastsDownToExactlyZero) {
    TestWorld w(movementScene(false));
    auto* m = w.comp<CharacterCarMovement>("car");
    w.engine().input().setAxis("Vertical", 1);
    w.frames(60, kStep);
    w.engine().input().setAxis("Vertical", 0);
    float last = m->_movementVector.length();
    int frames = 0;
    while (m->_movementVector != Vec3{} && frames < 300) {
        w.frames(1, kStep);
        EXPECT_LE(m->_movementVector.length(), last);
        last = m->_movementVector.length();
        ++frames;
    }
    EXPECT_LT(frames, 300);
    EXPECT_GT(frames, 3);  // a coast, not a stop
    w.frames(10, kStep);
    EXPECT_EQ(m->_movementVector, Vec3{});
    EXPECT_EQ(w.comp<Character>("car")->MovementState, MovementStates::Idle);
}

TEST(CarMovement, AMultiplierNeverLiftsTheSpeedAboveTheTopSpeed) {
    TestWorld w(movementScene(false));
    auto* m = w.comp<CharacterCarMovement>("car");
    w.frames(1, kStep);
    m->MovementSpeedMultiplier = 3;
    w.engine().input().setAxis("Vertical", 1);
    w.frames(80, kStep);
    EXPECT_NEAR(m->_movementVector.length(), 6.0f, 1e-4f);
}

TEST(CarMovement, DustFliesWhileDrivingOnTheGroundAndALandingReplaysItsEffects) {
    json scene = movementScene(false);
    json& car = objectById(scene, "car");
    car["position"] = {0, 3, 0};  // dropped, so it lands once
    json& m = componentOf(car, "CharacterCarMovement");
    m["WalkParticles"] = {{{"ref", "dust"}}};
    m["TouchTheGroundParticles"] = {{{"ref", "puff"}}};
    m["TouchTheGroundSfx"] = {"land", "thud"};
    for (const char* id : {"dust", "puff"})
        car["children"].push_back(
            {{"id", id}, {"name", id}, {"components", {{{"type", "ParticleSystem"}, {"playOnAwake", true}}}}});
    TestWorld w(scene);
    auto* dust = w.comp<ParticleSystem>("dust");
    auto* puff = w.comp<ParticleSystem>("puff");
    w.frames(1, kStep);
    EXPECT_FALSE(dust->isPlaying());  // stopped when the ability starts
    EXPECT_FALSE(puff->isPlaying());
    w.frames(60, kStep);
    EXPECT_TRUE(puff->isPlaying());  // replayed on landing
    const auto& sounds = w.engine().audio().events();
    EXPECT_EQ(std::count_if(sounds.begin(), sounds.end(), [](const SoundEvent& e) { return e.clip == "land"; }), 1);
    EXPECT_EQ(std::count_if(sounds.begin(), sounds.end(), [](const SoundEvent& e) { return e.clip == "thud"; }), 1);
    EXPECT_FALSE(dust->isPlaying());
    w.engine().input().setAxis("Vertical", 1);
    w.frames(10, kStep);
    EXPECT_TRUE(dust->isPlaying());
    w.engine().input().setAxis("Vertical", 0);
    w.frames(60, kStep);
    EXPECT_FALSE(dust->isPlaying());
}

class HoverYaw : public ::testing::TestWithParam<float> {};

// The yaw step is per steering run, not per second: 2 x 2.5 degrees a frame at any frame rate.
TEST_P(HoverYaw, FullSidewaysInputTurnsFiveDegreesPerFrame) {
    const float dt = GetParam();
    TestWorld w(movementScene(true));
    auto* m = w.comp<CharacterCarMovement>("car");
    w.engine().input().setAxis("Horizontal", 1);
    w.frames(120, dt);
    ASSERT_NEAR(m->_acceleration, 1.0f, 1e-6f);
    m->_acceleration = 1;  // the ramp at full: a lerp towards 1 stays there exactly
    for (int i = 0; i < 10; ++i) {
        const float before = m->floatinput;
        w.frames(1, dt);
        EXPECT_FLOAT_EQ(m->floatinput - before, 5.0f);
        // The heading applied lags one run behind the accumulated yaw.
        EXPECT_NEAR(mathf::deltaAngle(w.obj("model")->transform().eulerAngles().y, m->floatinput - 2.5f), 0, 1e-2f);
    }
    EXPECT_EQ(m->_movementVector, Vec3{});  // turning on the spot
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, HoverYaw, ::testing::Values(0.02f, 1.0f / 60.0f, 1.0f / 30.0f));

TEST(CarMovement, HoverModeDrivesAlongTheHeadingAndPitchesOneStepPastTheClamp) {
    TestWorld w(movementScene(true));
    auto* m = w.comp<CharacterCarMovement>("car");
    m->floatinput = 90;  // the heading the car takes when first driven
    w.engine().input().setAxis("Vertical", 1);
    w.frames(100, kStep);
    EXPECT_FLOAT_EQ(m->tiltx, 10.8f);
    EXPECT_NEAR(w.obj("shell")->transform().localEulerAngles().x, 10.8f, 1e-3f);
    expectNear(m->_movementVector, {6, 0, 0}, 1e-3f);  // facing +x after a 90 degree heading
    EXPECT_GT(positionOf(w.obj("car")).x, 5.0f);
}

struct Tilt {
    float before, after;
};

class TiltDecay : public ::testing::TestWithParam<Tilt> {};

// With the stick released the decay takes a step off and puts it back for any tilt inside
// (0, tiltSpeed), so a small tilt stays; a small negative tilt is pushed over to the positive side.
TEST_P(TiltDecay, ReleasedStickDecaysPitchByOneStepAtMost) {
    TestWorld w(movementScene(true));
    auto* m = w.comp<CharacterCarMovement>("car");
    w.frames(1, kStep);
    m->_horizontalMovemento = m->_verticalMovemento = 0;
    m->_lerpedInput = Vec2{};
    m->tiltx = GetParam().before;
    m->SetMovement();
    EXPECT_FLOAT_EQ(m->tiltx, GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Tilts, TiltDecay,
                         ::testing::Values(Tilt{0.5f, 0.5f}, Tilt{2, 1.2f}, Tilt{-0.5f, 0.3f}, Tilt{-2, -1.2f},
                                           Tilt{12, 9.2f}, Tilt{-9, -7.2f}));

}  // namespace
}  // namespace miasto::test
