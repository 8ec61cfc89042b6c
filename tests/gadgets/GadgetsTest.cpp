// The drone and the shield: release through the gadget buttons, their active time with the
// upgrade, the chosen gadget, the cool-down countdown, and the drone's own character.
#include <gtest/gtest.h>

#include "framework_ext/ShopDropsFeedback.h"
#include "gadgets/CharacterDrone.h"
#include "gadgets/CharacterReleaseDrone.h"
#include "gadgets/CharacterReleaseShield.h"
#include "platform/anim/Animator.h"
#include "platform/framework/CharacterMovement.h"
#include "platform/framework/FeedbackPlayer.h"
#include "platform/framework/Health.h"
#include "platform/framework/InputManager.h"
#include "platform/framework/InventoryInputManager.h"
#include "platform/scene/TestWorld.h"
#include "platform/ui/UiElements.h"
#include "profile/ItemShop.h"

namespace miasto::test {
namespace {

// Loads the gadget fixture with a given profile. The values are stored before the scene loads, so
// components that read them at the start find them. The three pointers belong to the world's scene
// and are valid as long as w is.
struct Gadgets {
    explicit Gadgets(std::map<std::string, int> profile = {}) {
        for (auto& [k, v] : profile) w.store().setInt(k, v);
        w.loadFile(fixture("gadgets/Gadgets.json"));
        w.frames(1);
        im = w.comp<InventoryInputManager>("canvas");
        drone = w.comp<CharacterReleaseDrone>("player");
        shield = w.comp<CharacterReleaseShield>("player");
    }
    // Looks the drone up by its tag on each call, so it gives null once the drone has been
    // destroyed, where a kept pointer would dangle.
    GameObject* flying() { return w.scene().findWithTag("Drone"); }
    // Steps of 0.1 s. The added 0.5 rounds to the nearest frame: 19.8f * 10 may come out just
    // under 198, and plain truncation would then lose a frame.
    void seconds(float s) { w.frames(int(s * 10 + 0.5f), 0.1f); }
    TestWorld w;
    InventoryInputManager* im = nullptr;
    CharacterReleaseDrone* drone = nullptr;
    CharacterReleaseShield* shield = nullptr;
};

// The wait of 30 is 20 s of flight plus 10 s of cool-down. The drone is still out after 19.8 s and
// gone after 20.2 s, when the countdown reads 10; the button returns once those 10 s are over too.
TEST(DroneButton, ReleasesTheChosenDroneHidesTheButtonAndCountsDownActivePlusWaitingTime) {
    Gadgets g({{"NumerDrona", 2}});
    g.im->AktywujDrona();
    ASSERT_NE(g.flying(), nullptr);
    EXPECT_EQ(g.flying()->name(), "Drone2");
    EXPECT_NEAR(g.flying()->transform().position().x, 2, 1e-4f);  // at the drop place
    EXPECT_TRUE(g.drone->DronIstnieje);
    // Back at 0 once the release is done; while it is 1 the button does nothing, as the next test
    // shows.
    EXPECT_EQ(g.drone->blokada, 0);
    EXPECT_EQ(g.im->CzasCzekaniaNaDrona, 30);
    EXPECT_FALSE(g.w.obj("droneButton")->activeSelf());
    g.w.frames(1);
    EXPECT_TRUE(g.w.obj("droneCount")->activeSelf());
    g.seconds(19.8f);
    EXPECT_NE(g.flying(), nullptr);
    g.seconds(0.4f);
    EXPECT_EQ(g.flying(), nullptr);
    EXPECT_FALSE(g.drone->DronIstnieje);
    EXPECT_FALSE(g.w.obj("droneButton")->activeSelf());
    EXPECT_EQ(g.w.comp<Text>("droneCount")->text, "10");
    g.seconds(10.5f);  // a countdown second may run a frame long
    EXPECT_TRUE(g.w.obj("droneButton")->activeSelf());
    EXPECT_FALSE(g.w.obj("droneCount")->activeSelf());
    EXPECT_EQ(g.im->CzasCzekaniaNaDrona, 0);
}

// A blocked press must leave no trace: no drone, the button still shown, and the waiting time
// still 0, so no countdown starts.
TEST(DroneButton, DoesNothingWhileAReleaseIsPending) {
    Gadgets g;
    g.drone->blokada = 1;
    g.im->AktywujDrona();
    EXPECT_EQ(g.flying(), nullptr);
    EXPECT_TRUE(g.w.obj("droneButton")->activeSelf());
    EXPECT_EQ(g.im->CzasCzekaniaNaDrona, 0);
}

// The stored upgrade is added to a base of 20 s: 6 gives 26 and 9 gives 29. The stored index 9
// lies beyond the list, so the first drone flies and a warning is logged, but the stored value is
// left as it is.
TEST(DroneRelease, TheUpgradeCountsFromTheNextReleaseAndAStoredIndexBeyondTheListFliesTheFirst) {
    Gadgets g({{"DroneTime", 6}, {"NumerDrona", 9}});
    EXPECT_EQ(g.drone->ActiveTime, 26);
    g.drone->WypuscDrona();
    EXPECT_EQ(g.flying()->name(), "Drone0");
    EXPECT_TRUE(logged("stored drone 9", LogLevel::Warning));
    EXPECT_EQ(g.w.store().getInt("NumerDrona"), 9);
    g.w.store().setInt("DroneTime", 9);  // bought while out: the running wait stays
    // Just over the 26 s fixed at release. Had the new upgrade changed the running wait to 29 s,
    // the drone would still be flying here.
    g.seconds(26.2f);
    EXPECT_EQ(g.flying(), nullptr);
    g.w.store().setInt("NumerDrona", 1);
    g.drone->WypuscDrona();
    EXPECT_EQ(g.flying()->name(), "Drone1");
    EXPECT_EQ(g.drone->ActiveTime, 29);
}

// The active time ends at 20 s, with the drone long destroyed. Expiry has to cope with that: the
// flag is cleared and no error is logged.
TEST(DroneRelease, ADroneAlreadyGoneAtExpiryOnlyClearsTheFlag) {
    Gadgets g;
    g.drone->WypuscDrona();
    g.w.scene().destroy(g.flying());  // got into a car
    g.seconds(21);
    EXPECT_FALSE(g.drone->DronIstnieje);
    EXPECT_EQ(errorCount(), 0);
}

// A stored shield number and the id of the shield object expected to appear for it.
struct ShieldCase {
    int stored;
    const char* shown;
};
class ShieldChoice : public ::testing::TestWithParam<ShieldCase> {};

// The shield is up for 20 s, so 20.2 s is just past its end, and the whole wait is 25. Releasing
// it sets the speed to 6. Expiry sets the walking speed, 4, and does not put back the speed found
// at release or at expiry, which is why 9 is written in between.
TEST_P(ShieldChoice, ShowsTheChosenShieldForItsTimeAtWalkingSpeedSix) {
    Gadgets g({{"NumerShielda", GetParam().stored}});
    auto* walk = g.w.comp<CharacterMovement>("player");
    g.im->AktywujShielda();
    EXPECT_EQ(g.im->CzasCzekaniaNaShielda, 25);
    EXPECT_TRUE(g.w.obj(GetParam().shown)->activeSelf());
    EXPECT_TRUE(g.shield->ShieldIstnieje);
    EXPECT_FLOAT_EQ(walk->MovementSpeed, 6);
    walk->MovementSpeed = 9;  // whatever happens meanwhile, expiry brings back the walking speed
    g.seconds(20.2f);
    EXPECT_FALSE(g.w.obj(GetParam().shown)->activeSelf());
    EXPECT_FALSE(g.shield->ShieldIstnieje);
    EXPECT_FLOAT_EQ(walk->MovementSpeed, 4);
}

// Among these values 5 alone shows shieldB; the others, including 11, show shieldA.
INSTANTIATE_TEST_SUITE_P(Stored, ShieldChoice,
                         ::testing::Values(ShieldCase{0, "shieldA"}, ShieldCase{4, "shieldA"}, ShieldCase{5, "shieldB"},
                                           ShieldCase{2, "shieldA"}, ShieldCase{11, "shieldA"}));

// Tries each draw from 0 to total - 1 once instead of drawing at random, so the counts must equal
// the weights exactly. With weights {0, 2} the draws 0 and 1 both go to the second entry, and an
// entry of weight 0 is never picked.
TEST(LootPick, EveryEntryGetsExactlyItsWeightOfDraws) {
    TestWorld w(
        {{"name", "Loot"},
         {"objects",
          json::array(
              {{{"id", "l"}, {"name", "L"}, {"components", json::array({{{"type", "LootDropsFeedback"}}})}}})}});
    auto* loot = w.comp<LootDropsFeedback>("l");
    for (const std::vector<int>& weights : {std::vector<int>{1, 1}, {3, 3, 3}, {0, 2}, {5}}) {
        loot->ListOfLootToInstantiate.clear();
        int total = 0;
        for (int wgt : weights) {
            loot->ListOfLootToInstantiate.push_back(LootEntry{nullptr, 1, wgt});
            total += wgt;
        }
        std::vector<int> draws(weights.size(), 0);
        // PickEntry is given the draw as an argument, which is what makes the result repeatable.
        for (int r = 0; r < total; ++r) ++draws[size_t(loot->PickEntry(r))];
        EXPECT_EQ(draws, weights);
    }
}

// The shop's current item is itself an object in the scene, so the count starts at one: the first
// play makes it 2, the second 3. The original must stay where it is, as each play adds a copy.
TEST(ShopDrops, WithoutALootTableThrowsOutOneCopyOfTheShopsItemPerPlay) {
    json shop = {{"id", "shop"}, {"name", "Shop"}, {"components", json::array({{{"type", "ItemShop"}}})}};
    json item = {{"id", "gun"}, {"name", "Gun"}, {"tag", "Untagged"}};
    json drop = {{"id", "drop"},
                 {"name", "Drop"},
                 {"position", {5, 0, 0}},
                 {"components",
                  json::array({{{"type", "FeedbackPlayer"}},
                               {{"type", "ShopDropsFeedback"}, {"shopCanvas", {{"ref", "shop"}}}}})}};
    TestWorld w({{"name", "Drops"}, {"objects", json::array({shop, item, drop})}});
    ItemShop* s = w.comp<ItemShop>("shop");
    // With the five flags cleared and the current object set by hand, there is one known item for
    // the drop to copy.
    s->carsAct = s->characterAct = s->dronesAct = s->gunsAct = s->furnitureAct = false;
    s->currentObject = w.obj("gun");
    // Copies keep the name of their original, so counting by name finds them all. Objects marked
    // as destroyed are left out, since they may still be in the list.
    auto guns = [&] {
        int n = 0;
        for (GameObject* o : w.scene().objects()) n += o->name() == "Gun" && !o->isDestroyed();
        return n;
    };
    w.comp<FeedbackPlayer>("drop")->PlayFeedbacks({5, 0, 0}, 1);
    EXPECT_EQ(guns(), 2);
    w.comp<FeedbackPlayer>("drop")->PlayFeedbacks({5, 0, 0}, 1);
    EXPECT_EQ(guns(), 3);
    GameObject* copy = w.comp<ShopDropsFeedback>("drop")->LastSpawned.get();
    ASSERT_NE(copy, nullptr);
    // The copy may land anywhere within one unit of the drop; the small addition allows for
    // rounding.
    EXPECT_LE(Vec3::distance(copy->transform().position(), {5, 0, 0}), 1.0f + 1e-4f);
}

// Two input managers carry the player id P2, and the later one in the scene, im2, must win. The
// camera target is not in the scene data; the character makes it as a child of its own object.
TEST(DroneCharacter, GathersItsPartsBindsTheLastMatchingInputAndFeedsOnlyTheParametersItsAnimatorHas) {
    // zSpeed is left out on purpose: the character must neither list that parameter nor add it to
    // the animator's values.
    json animator = {{"type", "Animator"},
                     {"parameters", {{"Grounded", 0}, {"xSpeed", 0}, {"ySpeed", 0}, {"Idle", 0}, {"Alive", 0}}}};
    // DestroyOnDeath is off so that the object survives the deadly damage below and can be
    // respawned.
    json drone = {
        {"id", "drone"},
        {"name", "Drone"},
        {"tag", "Drone"},
        {"components",
         json::array({{{"type", "CharacterController"}},
                      {{"type", "TopDownController3D"}},
                      {{"type", "Health"}, {"InitialHealth", 5}, {"MaximumHealth", 5}, {"DestroyOnDeath", false}},
                      {{"type", "CharacterMovement"}},
                      {{"type", "CharacterDrone"}, {"PlayerID", "P2"}},
                      animator})}};
    json im1 = {
        {"id", "im1"}, {"name", "IM1"}, {"components", json::array({{{"type", "InputManager"}, {"PlayerID", "P2"}}})}};
    json im2 = {
        {"id", "im2"}, {"name", "IM2"}, {"components", json::array({{{"type", "InputManager"}, {"PlayerID", "P2"}}})}};
    json spawn = {{"id", "spawn"}, {"name", "Spawn"}, {"position", {3, 0, 4}}};
    TestWorld w({{"name", "DroneChar"}, {"objects", json::array({im1, im2, spawn, drone})}});
    w.frames(2);
    auto* d = w.comp<CharacterDrone>("drone");
    EXPECT_EQ(d->CharacterDimension, CharacterDimensions::Type3D);
    EXPECT_EQ(d->LinkedInputManager.get(), w.comp<InputManager>("im2"));
    ASSERT_NE(d->CameraTarget.get(), nullptr);
    EXPECT_EQ(d->CameraTarget->name(), "CameraTarget");
    EXPECT_EQ(d->CameraTarget->parent(), w.obj("drone"));
    // The movement component is the single ability on the object.
    EXPECT_EQ(d->_characterAbilities.size(), 1u);
    EXPECT_EQ(d->_animatorParameters, (std::vector<std::string>{"Grounded", "xSpeed", "ySpeed", "Idle", "Alive"}));
    auto* a = w.comp<Animator>("drone");
    EXPECT_TRUE(a->GetBool("Alive"));
    EXPECT_TRUE(a->GetBool("Idle"));
    EXPECT_EQ(a->parameters.values.count("zSpeed"), 0u);
    // Respawning an inactive drone brings it back alive at the spawn point.
    w.comp<Health>("drone")->Damage(5, nullptr, 0, 0);
    // Switched off by hand after the 5 points of damage that use up its health, so RespawnAt has
    // to activate the object as well as restore health and condition.
    w.obj("drone")->setActive(false);
    d->RespawnAt(w.obj("spawn"), FacingDirections::Left);
    EXPECT_TRUE(w.obj("drone")->activeInHierarchy());
    EXPECT_EQ(w.comp<Health>("drone")->CurrentHealth, 5);
    EXPECT_EQ(d->ConditionState, CharacterStates::Normal);
    EXPECT_NEAR(w.obj("drone")->transform().position().x, 3, 1e-4f);
}

// No frame is run, so the components have not started when Reset is called. Reset goes by the
// enabled flag alone: the speed stays at 1 while the ability is disabled and becomes the walking
// speed once it is enabled. With no player id set, the input manager stays unbound.
TEST(DroneCharacter, AnEmptyPlayerIdKeepsTheBindingAndADisabledAbilityIsSkippedByResetButAnUnstartedOneIsNot) {
    json drone = {{"id", "drone"},
                  {"name", "Drone"},
                  {"components",
                   json::array({{{"type", "CharacterMovement"}, {"enabled", false}, {"MovementSpeed", 1}},
                                {{"type", "CharacterDrone"}}})}};
    TestWorld w({{"name", "DroneReset"}, {"objects", json::array({drone})}});
    auto* d = w.comp<CharacterDrone>("drone");
    auto* walk = w.comp<CharacterMovement>("drone");
    d->Reset();
    EXPECT_FLOAT_EQ(walk->MovementSpeed, 1);  // disabled: left alone
    walk->setEnabled(true);
    d->Reset();  // enabled though not started: reset
    EXPECT_FLOAT_EQ(walk->MovementSpeed, walk->WalkSpeed);
    EXPECT_EQ(d->LinkedInputManager.get(), nullptr);
}

}  // namespace
}  // namespace miasto::test
