// Getting into and out of a hover car through its doors, with the game's template in a small car
// park: the one-second sequences, the free-door choice, blocked doors, taking over an AI-driven
// car, the drone, a talking character in the way, and the two doors' occupancy values.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "CarScene.h"
#include "CarSounds.h"
#include "frontend/PromptLabel.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/framework/AIBrain.h"
#include "platform/framework/Character.h"
#include "platform/framework/CharacterMovement.h"
#include "platform/framework/DamageOnTouch.h"
#include "platform/framework/Health.h"
#include "platform/framework/InputManager.h"
#include "platform/input/Input.h"
#include "platform/physics/CharacterController.h"
#include "vehicles/CharacterCarMovement.h"
#include "vehicles/CharacterEnterCar.h"
#include "vehicles/CharacterOrientation3DCar.h"
#include "vehicles/Prawedrzwiskrypt.h"
#include "vehicles/TopDownController3DCar.h"

namespace miasto::test {
namespace {

const Vec3 kLeftZone{-2, 0, 0};  // centres of the door zones of the car at the origin
const Vec3 kRightZone{2, 0, 0};

json box(const std::string& id, Vec3 at, const std::string& tag = "Untagged") {
    return {
        {"id", id},
        {"name", id},
        {"tag", tag},
        {"position", {at.x, at.y, at.z}},
        {"components", json::array({{{"type", "BoxCollider"}, {"size", {0.6, 1.2, 0.6}}, {"center", {0, 0.9, 0}}}})}};
}

class CarPark {
public:
    explicit CarPark(json scene = carScene("CarPark.json")) : w(scene) {
        im = w.comp<InputManager>("uiCamera");
        left = w.comp<CharacterEnterCar>("car/doorL");
        right = w.comp<Prawedrzwiskrypt>("car/doorR");
    }
    GameObject* car() { return w.obj("car"); }
    GameObject* player() { return w.obj("player"); }
    Animator* door(const char* id) { return w.comp<Animator>(std::string("car/") + id); }
    template <class T> T* onCar() { return car()->getComponent<T>(); }

    void standAt(Vec3 p) {
        player()->transform().setPosition(p);
        w.frames(5);
    }
    // The on-screen interact button held for a few frames, then released.
    void press(int frames = 3) {
        im->WejdzAuto();
        w.frames(frames);
        im->OdcisnijWejdzAuto();
    }
    void enterThrough(Vec3 zone) {
        standAt(zone);
        press();
        w.frames(65);
    }
    int sounds(const std::string& clip) const {
        const auto& e = const_cast<TestWorld&>(w).engine().audio().events();
        return static_cast<int>(std::count_if(e.begin(), e.end(), [&](const SoundEvent& s) {
            return s.clip == clip && s.kind != SoundEvent::Kind::Stop;
        }));
    }

    TestWorld w;
    InputManager* im = nullptr;
    CharacterEnterCar* left = nullptr;
    Prawedrzwiskrypt* right = nullptr;
};

class Entering : public ::testing::TestWithParam<bool> {};

TEST_P(Entering, TheLeftDoorHandsTheCarToThePlayerAfterOneSecond) {
    const bool hover = GetParam();
    json scene = carScene("CarPark.json");
    scene["objects"].back()["overrides"] = {{"", {{"CharacterCarMovement", {{"ModernHoover", hover}}}}}};
    CarPark p(scene);
    p.standAt(kLeftZone);
    p.im->WejdzAuto();
    p.w.frames(2);
    // At the press: frozen at the door, the door opening, the car already the player's.
    EXPECT_EQ(p.car()->tag(), "Player");
    EXPECT_TRUE(p.player()->activeSelf());
    EXPECT_TRUE(p.player()->getComponent<CharacterMovement>()->MovementForbidden);
    EXPECT_TRUE(p.door("doorLeftPanel")->GetBool("StartAnimatingL"));
    EXPECT_EQ(p.left->Autodziala, 0);
    p.im->OdcisnijWejdzAuto();
    p.w.frames(50);
    EXPECT_TRUE(p.player()->activeSelf());  // not yet a second

    p.w.frames(15);
    EXPECT_FALSE(p.player()->activeSelf());
    EXPECT_FALSE(p.player()->getComponent<CharacterMovement>()->MovementForbidden);
    EXPECT_EQ(p.left->Autodziala, 1);
    EXPECT_EQ(p.right->Autodziala, 0);
    EXPECT_EQ(p.car()->tag(), "Player");
    EXPECT_EQ(p.car()->layer(), 10);
    auto* character = p.onCar<Character>();
    EXPECT_EQ(character->CharacterType, CharacterTypes::Player);
    EXPECT_EQ(character->PlayerID, "Player1");
    EXPECT_TRUE(p.onCar<TopDownController3DCar>()->enabled());
    EXPECT_TRUE(p.onCar<CharacterCarMovement>()->enabled());
    EXPECT_FALSE(p.onCar<CharacterMovement>()->enabled());
    EXPECT_TRUE(p.w.comp<DamageOnTouch>("car/body")->enabled());
    EXPECT_EQ(p.onCar<CharacterOrientation3DCar>()->enabled(), !hover);
    EXPECT_EQ(p.im->autokola, hover);
    EXPECT_TRUE(p.w.comp<AudioSource>("car/doorL")->isPlaying());  // the engine
    EXPECT_EQ(p.sounds("engine"), 1);
    EXPECT_EQ(p.sounds("wsiadanie"), 1);
    EXPECT_TRUE(p.w.obj("car/fidback")->activeSelf());
    EXPECT_EQ(errorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, Entering, ::testing::Values(false, true),
                         [](const auto& test) { return std::string(test.param ? "Hover" : "Direct"); });

TEST(Leaving, ThePlayerIsPlacedAtOnceAndTheCarParksOneSecondLater) {
    CarPark p;
    p.enterThrough(kLeftZone);
    p.car()->transform().setPosition({0, 0.05f, 10});  // wherever the drive ended
    p.w.frames(5);
    p.im->WejdzAuto();
    p.w.frames(2);  // two frames of the request are needed for the first leave
    expectNear(positionOf(p.player()), positionOf(p.w.obj("car/exitL")), 1e-4f);
    EXPECT_FALSE(p.player()->activeSelf());
    EXPECT_EQ(p.left->Autodziala, 2);
    EXPECT_EQ(p.right->Autodziala, 2);
    EXPECT_TRUE(p.door("doorLeftPanel")->GetBool("StartAnimatingL"));
    p.im->OdcisnijWejdzAuto();
    p.w.frames(61);
    EXPECT_TRUE(p.player()->activeSelf());
    EXPECT_EQ(p.car()->tag(), "PlayerCar");
    EXPECT_EQ(p.car()->layer(), 10);  // not restored
    EXPECT_EQ(p.onCar<Character>()->CharacterType, CharacterTypes::AI);
    EXPECT_EQ(p.onCar<Character>()->PlayerID, "auto");
    for (Component* c : std::initializer_list<Component*>{
             p.onCar<TopDownController3DCar>(), p.onCar<CharacterCarMovement>(), p.onCar<CharacterOrientation3DCar>(),
             p.onCar<CharacterController>(), p.onCar<CharacterMovement>(), p.w.comp<DamageOnTouch>("car/body")})
        EXPECT_FALSE(c->enabled()) << c->typeName();
    EXPECT_FALSE(p.w.comp<AudioSource>("car/doorL")->isPlaying());
    EXPECT_FALSE(p.w.obj("car/fidback")->activeSelf());
    EXPECT_FALSE(p.left->carEnterLock);
    // Walking again from the exit point.
    p.w.engine().input().setAxis("Horizontal", -1);
    p.w.frames(30);
    EXPECT_LT(positionOf(p.player()).x, positionOf(p.w.obj("car/exitL")).x - 1.0f);
    EXPECT_EQ(errorCount(), 0);
}

TEST(Leaving, ASingleFrameOfTheRequestIsNotEnough) {
    CarPark p;
    p.enterThrough(kLeftZone);
    p.w.engine().input().tapButton("Auto");
    p.w.frames(2);
    EXPECT_THAT(p.w.engine().notices().current(), ::testing::HasSubstr("once more to get out"));
    p.w.frames(68);
    EXPECT_FALSE(p.player()->activeSelf());
    EXPECT_EQ(p.left->enterlockcount, 1);
    p.w.engine().input().tapButton("Auto");  // the count is never reset: a second tap leaves
    p.w.frames(70);
    EXPECT_TRUE(p.player()->activeSelf());
    EXPECT_EQ(p.w.engine().notices().current(), "") << "still asked to press again once out";
}

// The notice names the key or controller button that gets out, as the door prompt does: a
// rebound key, a controller's button, E before any device has said.
TEST(Leaving, TheSecondPressNoticeNamesTheButtonInUse) {
    for (const auto& [glyph, expected] :
         std::vector<std::pair<std::string, std::string>>{{"", "Press E "}, {"G", "Press G "}, {"B", "Press B "}}) {
        CarPark p;
        if (!glyph.empty()) p.w.engine().input().setGlyph("Auto", glyph);
        p.enterThrough(kLeftZone);
        p.w.engine().input().tapButton("Auto");
        p.w.frames(2);
        EXPECT_THAT(p.w.engine().notices().current(), ::testing::StartsWith(expected)) << glyph;
    }
}

// Holding the on-screen button: the hold that got the player in does not get them out, and a
// leave under way is not started again on every frame the button stays down, so getting back in
// soon after leaves the car tagged "Player".
TEST(Leaving, AHeldButtonDoesOneThingAtATime) {
    CarPark p;
    p.standAt(kLeftZone);
    p.im->WejdzAuto();
    p.w.frames(120);  // in after a second, still holding
    EXPECT_FALSE(p.player()->activeSelf());
    EXPECT_EQ(p.left->Autodziala, 1);
    EXPECT_EQ(p.car()->tag(), "Player");
    p.im->OdcisnijWejdzAuto();
    p.w.frames(2);

    p.im->WejdzAuto();  // a new hold: out, and held on through the leaving second
    p.w.frames(40);
    p.im->OdcisnijWejdzAuto();
    p.w.frames(25);
    ASSERT_TRUE(p.player()->activeSelf());
    EXPECT_EQ(p.car()->tag(), "PlayerCar");

    p.standAt(kLeftZone);  // straight back in
    p.press();
    p.w.frames(120);
    EXPECT_FALSE(p.player()->activeSelf());
    EXPECT_EQ(p.car()->tag(), "Player");
    EXPECT_TRUE(p.onCar<CharacterCarMovement>()->enabled());
    EXPECT_EQ(errorCount(), 0);
}

// Driven head-on into a wall, the car's nose stops at the wall's face, not a unit inside it, on
// an obstacle layer (the body's contact flag stops it) or not (the capsule lying along the hull
// does); and reverse then takes it back out, although standing still at the wall ends no contact.
class AtAWall : public ::testing::TestWithParam<int> {};

TEST_P(AtAWall, TheNoseStopsAtTheFaceAndReverseBacksAway) {
    json scene = carScene("CarPark.json");
    scene["objects"].push_back({{"id", "wall"},
                                {"name", "Wall"},
                                {"layer", GetParam()},
                                {"position", {0, 1.5, 10}},
                                {"components", json::array({{{"type", "BoxCollider"}, {"size", {12, 3, 1}}}})}});
    CarPark p(scene);
    p.enterThrough(kLeftZone);
    ASSERT_TRUE(p.onCar<CharacterCarMovement>()->enabled());
    Input& in = p.w.engine().input();
    in.setAxis("Vertical", 1);
    p.w.frames(150);
    const float nose = positionOf(p.car()).z + 2.05f;  // the hull reaches 2.05 ahead of the car's middle
    EXPECT_LE(nose, 9.5f + 0.02f);
    EXPECT_GT(nose, 9.5f - 0.4f);
    in.setAxis("Vertical", -1);
    p.w.frames(40);
    EXPECT_LT(positionOf(p.car()).z + 2.05f, nose - 1.0f);
    EXPECT_EQ(errorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Walls, AtAWall, ::testing::Values(0, 11),
                         [](const auto& test) { return test.param == 11 ? "ObstacleLayer" : "DefaultLayer"; });

// A loose crate in the street is shoved ahead by the car's nose, as on the race street: the car
// keeps near its full speed behind it instead of stopping at the crate as at a wall.
TEST(LooseCrate, TheNoseShovesItAheadAndTheCarDrivesOn) {
    json scene = carScene("CarPark.json");
    scene["objects"].push_back(
        {{"id", "crate"},
         {"name", "Crate"},
         {"position", {0, 0.6, 8}},
         {"scale", {1.2, 1.2, 1.2}},
         {"components", json::array({{{"type", "BoxCollider"}}, {{"type", "Rigidbody"}, {"mass", 20}}})}});
    CarPark p(scene);
    p.enterThrough(kLeftZone);
    ASSERT_TRUE(p.onCar<CharacterCarMovement>()->enabled());
    p.w.engine().input().setAxis("Vertical", 1);
    p.w.frames(60 * 4);  // 4 s at walking speed 6: 24 units with nothing in the way
    const float car = positionOf(p.car()).z, crate = positionOf(p.w.obj("crate")).z;
    EXPECT_GT(car, 18.0f) << "the car was held up by the crate";
    EXPECT_GT(crate, car + 2.0f) << "the crate stays ahead of the nose";
    EXPECT_LT(std::abs(positionOf(p.w.obj("crate")).x), 1.5f);
    EXPECT_EQ(errorCount(), 0);
}

// The door a tap opens swings out on its hinge over the entering second, though the door script
// holds its parameter for a frame only, and swings shut afterwards; the other door stays shut.
TEST(Entering, ATapSwingsTheDoorOpenForTheSecondAndShutAgain) {
    CarPark p;
    GameObject* leftDoor = p.w.obj("car/doorLeftPanel");
    GameObject* rightDoor = p.w.obj("car/doorRightPanel");
    const Vec3 shut = positionOf(leftDoor);
    const Vec3 rightShut = positionOf(rightDoor);
    p.standAt(kLeftZone);
    p.w.engine().input().tapButton("Auto");
    p.w.frames(35);  // 0.7 s in: fully open, the parameter long off
    EXPECT_FALSE(p.door("doorLeftPanel")->GetBool("StartAnimatingL"));
    EXPECT_LT(positionOf(leftDoor).x, shut.x - 0.5f);  // out to the left of the car
    EXPECT_NEAR(leftDoor->transform().localEulerAngles().y, 60, 0.5f);
    expectNear(positionOf(rightDoor), rightShut, 1e-4f);
    p.w.frames(60);
    expectNear(positionOf(leftDoor), shut, 1e-4f);
    EXPECT_NEAR(Quat::angle(leftDoor->transform().localRotation(), Quat{}), 0, 0.01f);
}

struct Blocked {
    const char* name;
    bool leftBlocked, rightBlocked;
    const char* exitAt;  // none: the player stays in
};

class BlockedDoors : public ::testing::TestWithParam<Blocked> {};

TEST_P(BlockedDoors, ThePlayerLeavesThroughAFreeDoorOrNotAtAll) {
    const Blocked& b = GetParam();
    json scene = carScene("CarPark.json");
    // Crates parked in the door zones, away from the car until it is driven.
    scene["objects"].push_back(box("crateL", {-2.3f, 0, 30}));
    scene["objects"].push_back(box("crateR", {2.3f, 0, 30}));
    CarPark p(scene);
    p.enterThrough(kLeftZone);
    if (b.leftBlocked) p.w.obj("crateL")->transform().setPosition({-2.3f, 0, 0});
    if (b.rightBlocked) p.w.obj("crateR")->transform().setPosition({2.3f, 0, 0});
    p.w.frames(5);
    EXPECT_EQ(p.left->BlockedDoorsLeft, b.leftBlocked);
    EXPECT_EQ(p.right->BlockedDoorsRight, b.rightBlocked);
    p.press(4);
    p.w.frames(70);
    if (!b.exitAt) {
        EXPECT_FALSE(p.player()->activeSelf());
        EXPECT_EQ(p.left->Autodziala, 1);
        EXPECT_EQ(p.car()->tag(), "Player");
        return;
    }
    EXPECT_TRUE(p.player()->activeSelf());
    expectNear(positionOf(p.player()), positionOf(p.w.obj(b.exitAt)), 0.1f);
    EXPECT_EQ(p.car()->tag(), "PlayerCar");
}

INSTANTIATE_TEST_SUITE_P(Doors, BlockedDoors,
                         ::testing::Values(Blocked{"BothFree", false, false, "car/exitL"},
                                           Blocked{"LeftOccupied", true, false, "car/doorR"},
                                           Blocked{"RightOccupied", false, true, "car/exitL"},
                                           Blocked{"BothOccupied", true, true, nullptr}),
                         [](const auto& test) { return std::string(test.param.name); });

// Out through either door and, without a step, straight back in: the spot the figure is put at
// lies in the zone of the door it left by, so that door's prompt shows and a press gets in.
class BackInAtOnce : public ::testing::TestWithParam<bool> {};  // the left door blocked: out on the right

TEST_P(BackInAtOnce, FromTheSpotTheDoorLeftThePlayerAt) {
    const bool outOnTheRight = GetParam();
    json scene = carScene("CarPark.json");
    scene["objects"].push_back(box("crateL", {-2.3f, 0, 30}));
    addPromptLabel(scene);
    CarPark p(scene);
    p.w.engine().input().setGlyph("Auto", "E");
    p.enterThrough(kLeftZone);
    if (outOnTheRight) p.w.obj("crateL")->transform().setPosition({-2.3f, 0, 0});
    p.w.frames(5);
    p.press(4);
    p.w.frames(70);
    ASSERT_TRUE(p.player()->activeSelf());
    expectNear(positionOf(p.player()), positionOf(p.w.obj(outOnTheRight ? "car/doorR" : "car/exitL")), 0.1f);
    EXPECT_EQ(p.w.comp<PromptLabel>("label")->shown, "E: get in");

    p.press();
    p.w.frames(65);
    EXPECT_FALSE(p.player()->activeSelf()) << "still on foot beside the car";
    EXPECT_EQ(p.car()->tag(), "Player");
    EXPECT_TRUE(p.onCar<CharacterCarMovement>()->enabled());
    EXPECT_EQ(outOnTheRight ? p.right->Autodziala : p.left->Autodziala, 1);
    EXPECT_EQ(errorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Doors, BackInAtOnce, ::testing::Bool(),
                         [](const auto& test) { return std::string(test.param ? "Right" : "Left"); });

// A car whose health runs out falls silent with the player still in it, and stays so; mended
// while the player sits in it, the engine and the driving effects come back. Out of a wreck, the
// player is offered no "get in" at its doors; mended then, it stays parked and quiet, and the
// prompt is back.
TEST(Wreck, FallsSilentAndSoundsAgainWhenMendedWithThePlayerInIt) {
    json scene = carScene("CarPark.json");
    scene["objects"].back()["components"] = {
        {{"type", "Health"}, {"InitialHealth", 30}, {"MaximumHealth", 30}, {"DestroyOnDeath", false}}};
    addPromptLabel(scene);
    CarPark p(scene);
    p.w.engine().input().setGlyph("Auto", "E");
    const PromptLabel* label = p.w.comp<PromptLabel>("label");
    Listener ears(p.w);
    const AudioSource* engine = p.w.comp<AudioSource>("car/doorL");
    GameObject* effects = p.w.obj("car/fidback");
    p.enterThrough(kLeftZone);
    ears.hear();
    ASSERT_TRUE(ears.playing(engine));
    ASSERT_TRUE(effects->activeSelf());

    p.onCar<Health>()->Damage(30, nullptr, 0, 0);
    p.w.frames(1);
    ears.hear();
    EXPECT_FALSE(engine->isPlaying());
    EXPECT_EQ(ears.voices(), 0) << "something of the wreck still sounds";
    EXPECT_FALSE(effects->activeSelf());
    EXPECT_FALSE(p.player()->activeSelf()) << "still inside";
    p.w.frames(60);
    ears.hear();
    EXPECT_EQ(ears.voices(), 0);

    p.onCar<Health>()->Revive();
    p.w.frames(1);
    ears.hear();
    EXPECT_TRUE(ears.playing(engine));
    EXPECT_TRUE(effects->activeSelf());

    p.onCar<Health>()->Kill();
    p.press(4);
    p.w.frames(70);
    ASSERT_TRUE(p.player()->activeSelf());
    EXPECT_EQ(label->shown, "") << "a wreck's door offers to get in";
    p.standAt(kRightZone);
    EXPECT_EQ(label->shown, "");
    p.onCar<Health>()->Revive();
    p.w.frames(5);
    ears.hear();
    EXPECT_EQ(ears.voices(), 0);
    EXPECT_FALSE(effects->activeSelf());
    EXPECT_EQ(label->shown, "E: get in");
    EXPECT_EQ(errorCount(), 0);
}

TEST(TakingOver, AnAiDrivenCarOpensBothDoorsAndPlaysTheTakeoverOnce) {
    json scene = carScene("CarPark.json");
    scene["objects"].back()["components"] = {{{"type", "AIBrain"}}};
    scene["objects"].back()["overrides"] = {{"", {{"CharacterMovement", {{"enabled", true}}}}}};
    CarPark p(scene);
    p.w.frames(2);
    EXPECT_TRUE(p.w.obj("car/fidback")->activeSelf());  // an AI-driven car shows its driving effects

    p.standAt(kRightZone);
    p.im->WejdzAuto();
    p.w.frames(2);
    EXPECT_TRUE(p.door("doorRightPanel")->GetBool("StartAnimatingR"));
    EXPECT_TRUE(p.door("doorLeftPanel")->GetBool("StartAnimatingL"));
    p.im->OdcisnijWejdzAuto();
    p.w.frames(65);
    EXPECT_EQ(p.right->Autodziala, 1);
    EXPECT_EQ(p.left->Autodziala, 0);
    EXPECT_FALSE(p.onCar<AIBrain>()->enabled());
    EXPECT_FALSE(p.onCar<CharacterMovement>()->enabled());
    EXPECT_EQ(p.sounds("takeover"), 1);

    p.press();
    p.w.frames(65);
    ASSERT_TRUE(p.player()->activeSelf());
    p.enterThrough(kRightZone);
    EXPECT_EQ(p.right->Autodziala, 1);
    EXPECT_EQ(p.sounds("takeover"), 1);
    EXPECT_FALSE(p.onCar<AIBrain>()->enabled());  // it stays the player's car
    EXPECT_EQ(errorCount(), 0);
}

TEST(EnteringWithADrone, TheDroneIsDestroyedAtThePress) {
    json scene = carScene("CarPark.json");
    scene["objects"].push_back({{"id", "drone"}, {"name", "Drone"}, {"tag", "Drone"}, {"position", {-4, 2, 0}}});
    CarPark p(scene);
    p.standAt(kLeftZone);
    ASSERT_NE(p.w.scene().findWithTag("Drone"), nullptr);
    p.press();
    EXPECT_EQ(p.w.scene().findWithTag("Drone"), nullptr);
    EXPECT_EQ(p.w.obj("drone"), nullptr);
}

TEST(EnteringNextToSomeoneToTalkTo, TheRequestIsIgnoredUntilTheyLeave) {
    json scene = carScene("CarPark.json");
    scene["objects"].push_back(box("npc", {-2.3f, 0, 0.6f}, "DialogNPC"));
    CarPark p(scene);
    p.enterThrough(kLeftZone);
    EXPECT_TRUE(p.left->blokadawsiadania);
    EXPECT_TRUE(p.player()->activeSelf());
    EXPECT_NE(p.car()->tag(), "Player");
    p.w.obj("npc")->transform().setPosition({-20, 0, 0});
    p.w.frames(5);
    EXPECT_FALSE(p.left->blokadawsiadania);
    p.press();
    p.w.frames(65);
    EXPECT_FALSE(p.player()->activeSelf());
}

// Missions read the two values together: 1 in either means driving, 2 in either means left.
TEST(Occupancy, TheDoorsNeverDisagreeAcrossEnteringAndLeavingByEitherDoor) {
    CarPark p;
    std::vector<std::pair<int, int>> seen;
    auto watch = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            p.w.frames(1);
            const std::pair<int, int> now{p.left->Autodziala, p.right->Autodziala};
            ASSERT_FALSE((now.first == 1 && now.second == 2) || (now.first == 2 && now.second == 1))
                << now.first << "/" << now.second;
            if (seen.empty() || seen.back() != now) seen.push_back(now);
        }
    };
    auto use = [&](Vec3 zone) {
        p.standAt(zone);
        p.im->WejdzAuto();
        watch(3);
        p.im->OdcisnijWejdzAuto();
        watch(65);
        p.im->WejdzAuto();
        watch(3);
        p.im->OdcisnijWejdzAuto();
        watch(65);
        ASSERT_TRUE(p.player()->activeSelf());
    };
    use(kLeftZone);
    use(kRightZone);
    use(kLeftZone);
    const std::vector<std::pair<int, int>> expected{{0, 0}, {1, 0}, {2, 2}, {0, 1}, {2, 2}, {1, 0}, {2, 2}};
    EXPECT_EQ(seen, expected);
}

}  // namespace
}  // namespace miasto::test
