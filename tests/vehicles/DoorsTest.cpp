// Getting into a wheeled car through either door and out again: what changes at once and one
// second later, the speed limit on leaving, which door the player leaves by, the handbrake, and
// the two door scripts' car-occupancy values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "WheeledScene.h"
#include "frontend/PromptLabel.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/framework/Character.h"
#include "platform/framework/CharacterMovement.h"
#include "platform/framework/DamageOnTouch.h"
#include "platform/framework/Health.h"
#include "platform/input/Input.h"
#include "platform/physics/CharacterController.h"
#include "vehicles/CarSounds.h"

namespace miasto::test {
namespace {

class Doors : public ::testing::Test {
protected:
    TestWorld w{wheeledScene()};
    Car car{w};
    GameObject* player() { return w.obj("player"); }
    Input& input() { return w.engine().input(); }

    void SetUp() override { w.frames(10, kStep); }
    std::string zone(bool left) const { return car.id + (left ? "/wheeledDoorL" : "/wheeledDoorR"); }
    void standAt(bool left) {
        player()->transform().setPosition(positionOf(w.obj(zone(left))));
        w.frames(3, kStep);
    }
    // A tap and a frame up, so that the next tap is a new press.
    void press() {
        input().tapButton("Auto");
        w.frames(2, kStep);
    }
    void getIn(bool left) {
        standAt(left);
        press();
        w.frames(55, kStep);
        ASSERT_TRUE(car.vehicle().enabled());
    }
    // Full throttle until the car goes that fast (km/h), then the stick centred.
    void speedUpTo(float kmh) {
        input().setAxis("Vertical", 1);
        for (int i = 0; i < 1000 && car.vehicle().Speed() < kmh; ++i) w.frames(1, kStep);
        input().setAxis("Vertical", 0);
    }
    // The stick pulled back until the car rolls no faster than that.
    void brakeTo(float kmh) {
        input().setAxis("Vertical", -1);
        for (int i = 0; i < 1000 && car.vehicle().Speed() > kmh; ++i) w.frames(1, kStep);
        input().setAxis("Vertical", 0);
    }
    int oneShots(const std::string& clip) {
        const auto& events = w.engine().audio().events();
        return int(std::count_if(events.begin(), events.end(), [&](const SoundEvent& e) {
            return e.kind == SoundEvent::Kind::OneShot && e.clip == clip && std::abs(e.volume - 0.5f * 0.7f) < 1e-6f;
        }));
    }
    GameObject* npc(const std::string& id, bool dialog, Vec3 at) {
        GameObject* o = w.scene().createObject(id);
        if (dialog) o->setTag("DialogNPC");
        o->setLayer(9);
        auto* cc = o->addComponent<CharacterController>();
        cc->height = 1.8f;
        cc->radius = 0.3f;
        cc->center = {0, 0.9f, 0};
        o->transform().setPosition(at);
        return o;
    }
};

class EnterThrough : public Doors, public ::testing::WithParamInterface<bool> {};

TEST_P(EnterThrough, TheDoorOpensAndOneSecondLaterTheCarIsThePlayers) {
    const bool left = GetParam();
    Ref<GameObject> drone = w.scene().createObject("Drone");
    drone->setTag("Drone");
    standAt(left);
    press();

    // At once: the driving controls, the car's tag, the figure stopped at the door.
    EXPECT_TRUE(inputManager(w).autokola);
    EXPECT_EQ(car.root()->tag(), "Player");
    EXPECT_TRUE(player()->activeSelf());
    EXPECT_TRUE(player()->getComponent<CharacterMovement>()->MovementForbidden);
    EXPECT_FALSE(drone);  // destroyed
    const auto* panel = w.comp<Animator>(car.id + (left ? "/wheeledDoorLeftPanel" : "/wheeledDoorRightPanel"));
    EXPECT_TRUE(panel->GetBool(left ? "StartAnimatingL" : "StartAnimatingR"));
    EXPECT_FALSE(car.vehicle().enabled());

    w.frames(45, kStep);
    EXPECT_TRUE(player()->activeSelf());
    EXPECT_FALSE(car.vehicle().enabled());
    w.frames(6, kStep);
    EXPECT_FALSE(player()->activeSelf());
    EXPECT_FALSE(player()->getComponent<CharacterMovement>()->MovementForbidden);
    EXPECT_TRUE(car.vehicle().enabled());
    EXPECT_TRUE(car.vehicle().isPlayer);
    EXPECT_EQ(car.body().constraints.bits, uint32_t(ConstraintsNone));
    EXPECT_TRUE(car.root()->getComponent<CharacterController>()->enabled());
    EXPECT_TRUE(w.comp<DamageOnTouch>(car.id + "/wheeledBody")->enabled());
    EXPECT_EQ(w.obj(car.id + "/wheeledBody")->layer(), 10);
    EXPECT_EQ(car.root()->layer(), 10);
    const auto* character = car.root()->getComponent<Character>();
    EXPECT_EQ(character->PlayerID, "Player1");
    EXPECT_EQ(character->CharacterType, CharacterTypes::Player);
    EXPECT_TRUE(w.obj(car.id + "/wheeledEffects")->activeSelf());
    EXPECT_TRUE(w.comp<AudioSource>(car.id + "/wheeledDoorL")->isPlaying());
    EXPECT_EQ(oneShots("wsiadanie"), 1);
    EXPECT_EQ(car.left().Autodziala, left ? 1 : 0);
    EXPECT_EQ(car.right().Autodziala, left ? 0 : 1);
    EXPECT_EQ(errorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Sides, EnterThrough, ::testing::Bool(),
                         [](const auto& test) { return std::string(test.param ? "Left" : "Right"); });

TEST_F(Doors, ThePlayerGetsOutOnlyAtTenKmhOrLessAndTheCarStopsAndParks) {
    getIn(true);
    speedUpTo(25);
    const float fast = car.vehicle().Speed();
    ASSERT_GT(fast, 20);
    // The car's capsule, there for the triggers it drives through, keeps up with it.
    const Bounds capsule = car.root()->getComponent<CharacterController>()->bounds();
    EXPECT_LT(Vec3::distance(capsule.center(), car.root()->transform().transformPoint({0, 1, 0})),
              fast / 3.6f * kStep + 0.01f);
    press();
    press();
    press();
    EXPECT_EQ(car.left().Autodziala, 1);
    EXPECT_FALSE(car.vehicle().Handbrake());

    brakeTo(9);
    w.frames(1, kStep);
    ASSERT_LE(car.vehicle().Speed(), 10);
    ASSERT_GE(car.vehicle().Speed(), 4);  // still rolling
    press();
    press();
    // At once: handbrake on, controls off, the figure waiting at the left exit.
    EXPECT_TRUE(car.vehicle().Handbrake());
    EXPECT_FALSE(car.vehicle().isPlayer);
    EXPECT_FALSE(inputManager(w).autokola);
    EXPECT_EQ(car.left().Autodziala, 2);
    EXPECT_EQ(car.right().Autodziala, 2);
    EXPECT_FALSE(player()->activeSelf());
    const Vec3 exit = positionOf(player());
    EXPECT_NEAR(Vec3::distance(exit, positionOf(w.obj(car.id + "/wheeledExitL"))), 0, 0.1f);  // a frame's roll on

    w.frames(52, kStep);
    EXPECT_TRUE(player()->activeSelf());
    EXPECT_NEAR(Vec3::distance(positionOf(player()), exit), 0, 0.1f);
    EXPECT_EQ(car.root()->tag(), "PlayerCar");
    EXPECT_NEAR(car.body().velocity().length(), 0, 0.05f);
    EXPECT_EQ(car.body().constraints.bits, uint32_t(FreezeAll));
    EXPECT_FALSE(car.vehicle().enabled());
    EXPECT_FALSE(car.root()->getComponent<CharacterController>()->enabled());
    EXPECT_FALSE(w.comp<DamageOnTouch>(car.id + "/wheeledBody")->enabled());
    EXPECT_EQ(w.obj(car.id + "/wheeledBody")->layer(), 8);
    const auto* character = car.root()->getComponent<Character>();
    EXPECT_EQ(character->PlayerID, "auto");
    EXPECT_EQ(character->CharacterType, CharacterTypes::AI);
    EXPECT_FALSE(w.comp<AudioSource>(car.id + "/wheeledDoorL")->isPlaying());
    EXPECT_FALSE(w.obj(car.id + "/wheeledEffects")->activeSelf());

    // Back on foot the player stands in the left door's zone, which lets the handbrake off as
    // walking up to either door does; the parked car stays put all the same.
    const Vec3 parked = positionOf(car.root());
    w.frames(100, kStep);
    EXPECT_FALSE(car.vehicle().Handbrake());
    EXPECT_NEAR(Vec3::distance(positionOf(car.root()), parked), 0, 1e-4f);
}

TEST_F(Doors, ReversingFastIsNoWayOutEither) {
    getIn(true);
    input().setAxis("Vertical", -1);
    for (int i = 0; i < 1000 && car.vehicle().Speed() > -15; ++i) w.frames(1, kStep);
    input().setAxis("Vertical", 0);
    ASSERT_LT(car.vehicle().Speed(), -10);
    press();
    press();
    EXPECT_EQ(car.left().Autodziala, 1);
    EXPECT_FALSE(car.vehicle().Handbrake());
}

struct Crowd {
    const char* name;
    bool pedestrianLeft, dialogLeft, anyoneRight;
    int exit;  // 0 none, 1 left, 2 right
};

class LeaveBy : public Doors, public ::testing::WithParamInterface<Crowd> {};

// Only someone to talk to blocks the left door; anything blocks the right one.
TEST_P(LeaveBy, AFreeDoor) {
    const Crowd& c = GetParam();
    getIn(true);
    const Vec3 l = positionOf(w.obj(zone(true))), r = positionOf(w.obj(zone(false)));
    if (c.pedestrianLeft) npc("pedestrian", false, l + Vec3{-0.2f, 0, 0.85f});  // in the zone, off the exit spot
    if (c.dialogLeft) npc("talker", true, l + Vec3{-0.2f, 0, 0.5f});
    if (c.anyoneRight) npc("passer", false, r + Vec3{0.2f, 0, 0});
    w.frames(5, kStep);
    press();
    input().tapButton("Auto");
    w.frames(1, kStep);
    // The exit door opens while the button is down.
    const auto* leftPanel = w.comp<Animator>(car.id + "/wheeledDoorLeftPanel");
    const auto* rightPanel = w.comp<Animator>(car.id + "/wheeledDoorRightPanel");
    EXPECT_EQ(leftPanel->GetBool("StartAnimatingL"), c.exit == 1);
    EXPECT_EQ(rightPanel->GetBool("StartAnimatingR"), c.exit == 2);
    w.frames(55, kStep);
    if (c.exit == 0) {
        EXPECT_FALSE(player()->activeSelf());
        EXPECT_EQ(car.left().Autodziala, 1);
        return;
    }
    ASSERT_TRUE(player()->activeSelf());
    const Vec3 expected = c.exit == 1 ? positionOf(w.obj(car.id + "/wheeledExitL")) : r;
    EXPECT_NEAR(Vec3::distance(positionOf(player()), expected), 0, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Cases, LeaveBy,
                         ::testing::Values(Crowd{"NobodyAround", false, false, false, 1},
                                           Crowd{"PedestrianAtTheLeft", true, false, false, 1},
                                           Crowd{"TalkerAtTheLeft", false, true, false, 2},
                                           Crowd{"PedestrianAtTheRight", false, false, true, 1},
                                           Crowd{"BothDoorsBlocked", false, true, true, 0}),
                         [](const auto& test) { return std::string(test.param.name); });

// Out through either door and, without a step, straight back in: the spot the figure is put at
// lies in the zone of the door it left by, so that door's prompt shows and a press gets in.
class BackInAtOnce : public Doors, public ::testing::WithParamInterface<bool> {};  // true: out on the right

TEST_P(BackInAtOnce, FromTheSpotTheDoorLeftThePlayerAt) {
    const bool outOnTheRight = GetParam();
    GameObject* labelObject = w.scene().createObject("PromptLabel");
    auto* label = labelObject->addComponent<PromptLabel>();
    input().setGlyph("Auto", "E");
    getIn(true);
    // Someone to talk to at the left door sends the player out on the right.
    if (outOnTheRight) npc("talker", true, positionOf(w.obj(zone(true))) + Vec3{-0.2f, 0, 0.5f});
    w.frames(5, kStep);
    press();
    press();
    w.frames(55, kStep);
    ASSERT_TRUE(player()->activeSelf());
    const Vec3 exit = positionOf(w.obj(outOnTheRight ? zone(false) : car.id + "/wheeledExitL"));
    EXPECT_NEAR(Vec3::distance(positionOf(player()), exit), 0, 0.1f);
    EXPECT_EQ(label->shown, "E: get in");

    press();
    w.frames(55, kStep);
    EXPECT_FALSE(player()->activeSelf()) << "still on foot beside the car";
    EXPECT_TRUE(car.vehicle().enabled());
    EXPECT_EQ(car.root()->tag(), "Player");
    EXPECT_EQ((outOnTheRight ? car.right().Autodziala : car.left().Autodziala), 1);
    EXPECT_EQ(errorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Doors, BackInAtOnce, ::testing::Bool(),
                         [](const auto& test) { return std::string(test.param ? "Right" : "Left"); });

// A wheeled car whose health runs out falls silent with the player still in it: both its engine
// sources, the door's loop and the engine sound manager's; mended, the engine starts up again.
// The player can still get out of the wreck.
TEST_F(Doors, AWreckFallsSilentAndStartsUpAgainWhenMended) {
    auto* health = car.root()->addComponent<Health>();
    health->DestroyOnDeath = false;
    Listener ears(w);
    const AudioSource* doorLoop = w.comp<AudioSource>(car.id + "/wheeledDoorL");
    const AudioSource* engine = w.comp<AudioSource>(car.id);
    getIn(true);
    speedUpTo(15);
    ears.hear(0.5f);
    ASSERT_TRUE(ears.playing(doorLoop));
    ASSERT_TRUE(ears.playing(engine));

    health->Kill();
    w.frames(1, kStep);
    ears.hear();
    EXPECT_EQ(ears.voices(), 0) << "something of the wreck still sounds";
    EXPECT_FALSE(w.obj(car.id + "/wheeledEffects")->activeSelf());
    w.frames(60, kStep);
    ears.hear();
    EXPECT_EQ(ears.voices(), 0);

    health->Revive();
    w.frames(2, kStep);
    ears.hear(0.1f);
    EXPECT_TRUE(ears.playing(doorLoop));
    EXPECT_TRUE(ears.playing(engine));
    EXPECT_EQ(engine->clip, "engineStart");
    EXPECT_TRUE(w.obj(car.id + "/wheeledEffects")->activeSelf());

    health->Kill();
    brakeTo(5);
    press();
    press();
    w.frames(55, kStep);
    EXPECT_TRUE(player()->activeSelf()) << "shut in the wreck";
    ears.hear();
    EXPECT_EQ(ears.voices(), 0);
}

// Holding the button in the zone for half a second gets the player in once: one entering
// sequence, one door sound, and a leave soon after ends parked with both doors reading "has left".
TEST_F(Doors, HoldingTheButtonGetsThePlayerInOnce) {
    standAt(true);
    inputManager(w).WejdzAuto();
    w.frames(25, kStep);
    inputManager(w).OdcisnijWejdzAuto();
    w.frames(24, kStep);
    EXPECT_EQ(oneShots("wsiadanie"), 0);
    w.frames(10, kStep);
    EXPECT_EQ(oneShots("wsiadanie"), 1);
    EXPECT_FALSE(player()->activeSelf());
    EXPECT_TRUE(car.vehicle().enabled());
    EXPECT_EQ(car.left().Autodziala, 1);
    EXPECT_EQ(car.right().Autodziala, 0);

    press();
    press();
    w.frames(60, kStep);
    w.frames(60, kStep);  // long after any late sequence of the old way would have ended
    EXPECT_TRUE(player()->activeSelf());
    EXPECT_FALSE(car.vehicle().enabled());
    EXPECT_EQ(car.left().Autodziala, 2);
    EXPECT_EQ(car.right().Autodziala, 2);
    EXPECT_EQ(oneShots("wsiadanie"), 1);
}

// The missions read 1 in either script as "driving" and 2 as "has left"; never both at once.
TEST_F(Doors, TheTwoOccupancyValuesNeverDisagreeOverAnInAndOutThroughEachDoor) {
    std::vector<std::pair<int, int>> seen;
    auto watch = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            w.frames(1, kStep);
            const std::pair now{car.left().Autodziala, car.right().Autodziala};
            ASSERT_FALSE((now.first == 1 && now.second == 2) || (now.first == 2 && now.second == 1));
            if (seen.empty() || seen.back() != now) seen.push_back(now);
        }
    };
    for (bool left : {true, false, true}) {
        standAt(left);
        input().tapButton("Auto");
        watch(60);
        input().tapButton("Auto");
        watch(2);
        input().tapButton("Auto");
        watch(60);
        ASSERT_TRUE(player()->activeSelf());
        player()->transform().setPosition({-6, 0, positionOf(car.root()).z});
        watch(5);
    }
    const std::vector<std::pair<int, int>> expected{{0, 0}, {1, 0}, {2, 2}, {0, 1}, {2, 2}, {1, 0}, {2, 2}};
    EXPECT_EQ(seen, expected);
}

}  // namespace
}  // namespace miasto::test
