// Houses for sale and the city gate: the locked door's panel, buying at the door, the door opening
// for the owner and recording the house for the next run's spawn, the gate's social level.
#include <gtest/gtest.h>

#include "HouseScene.h"
#include "platform/anim/Animator.h"
#include "platform/ui/UiElements.h"
#include "profile/BramaLevel.h"
#include "profile/DoorSliding.h"
#include "profile/KupDom.h"

namespace miasto::test {
namespace {

// Moves a player and a stranger around the houses fixture and reads the results from the stored
// profile, the info panel and the door animator's flags. The profile is seeded through HouseWorld
// because it has to be in the store before the scene loads. A door with dokupiena set is still
// locked; buying clears it, but opening takes a fresh entry, so the tests walk away and come back.
const Vec3 kDoor3{0, 0, 0};
const Vec3 kGate{20, 0, 0};

struct BuyCase {
    int money;
    bool bought;
    int moneyAfter;
};

class BuyingAtTheDoor : public ::testing::TestWithParam<BuyCase> {};

TEST_P(BuyingAtTheDoor, HidesTheMarkerAndPanelAndBuysOnlyWhenTheMoneyIsThere) {
    const BuyCase& c = GetParam();
    HouseWorld h({{"LicznikKasy", c.money}});
    auto* door = h.w.comp<DoorSliding>("door3");
    // The button is held before the player arrives, so the entry itself tries to buy. Entering
    // without it would only show the panel.
    h.holdOnScreen();
    h.put("player", kDoor3);
    h.releaseOnScreen();
    // Marker and panel go even when the money is short: the 4999 case expects them hidden too,
    // with the balance untouched.
    EXPECT_FALSE(h.obj("forSale3")->activeSelf());
    EXPECT_FALSE(h.obj("info")->activeSelf());
    EXPECT_EQ(h.profile("LicznikKasy"), c.moneyAfter);
    EXPECT_EQ(h.profile("kupiony3"), c.bought ? 1 : 0);
    EXPECT_EQ(door->dokupiena, !c.bought);
    if (c.bought) {
        EXPECT_EQ(h.w.comp<Text>("money")->text, std::to_string(c.moneyAfter));
    }
    // The door opens only on the next entry, and only for an owner.
    EXPECT_FALSE(door->drzwiWielkie->GetBool("Otwieranie"));
    // The door reacts to an entry, so the player has to leave the zone first; standing still after
    // buying would not open it.
    h.walkAway();
    h.put("player", kDoor3);
    EXPECT_EQ(door->drzwiWielkie->GetBool("Otwieranie"), c.bought);
    EXPECT_EQ(h.profile("NumerDomu"), c.bought ? 3 : 0);
    EXPECT_EQ(errorCount(), 0);
}

// The price is 5000, so the cases are one short (nothing is taken), exact (0 left) and above (7500
// - 5000 = 2500).
INSTANTIATE_TEST_SUITE_P(Money, BuyingAtTheDoor,
                         ::testing::Values(BuyCase{4999, false, 4999}, BuyCase{5000, true, 0},
                                           BuyCase{7500, true, 2500}));

TEST(LockedDoor, WalkingInWithoutInteractOnlyShowsThePanelForAnyoneAndLeavingHidesIt) {
    HouseWorld h({{"LicznikKasy", 9000}});
    h.put("stranger", kDoor3);
    EXPECT_TRUE(h.obj("info")->activeSelf());
    EXPECT_EQ(h.w.comp<Text>("infoTitle")->text, "House for sale");
    EXPECT_EQ(h.w.comp<Text>("infoText")->text, "5000 - press E to buy");
    h.walkAway("stranger");
    EXPECT_FALSE(h.obj("info")->activeSelf());
    h.put("player", kDoor3);
    EXPECT_TRUE(h.obj("info")->activeSelf());
    EXPECT_TRUE(h.obj("forSale3")->activeSelf());
    // 9000 would cover the price of 5000, so an unchanged balance proves that entering alone does
    // not buy.
    EXPECT_EQ(h.profile("LicznikKasy"), 9000);
    EXPECT_EQ(h.profile("NumerDomu"), 0);
    h.walkAway();
    EXPECT_FALSE(h.obj("info")->activeSelf());
}

TEST(LockedDoor, AKeyboardPressWhileStandingAtTheDoorBuysToo) {
    HouseWorld h({{"LicznikKasy", 5000}});
    h.put("player", kDoor3);
    h.w.frames(30);
    // Checked after 30 idle frames in the zone, so the purchase below can only come from the key
    // press.
    ASSERT_EQ(h.profile("kupiony3"), 0);
    h.tapInteract();
    EXPECT_EQ(h.profile("kupiony3"), 1);
    EXPECT_EQ(h.profile("LicznikKasy"), 0);
    EXPECT_FALSE(h.obj("info")->activeSelf());
}

TEST(LockedDoor, WhileOperationIsBlockedTheOwnersDoorIgnoresThePlayerButALockedOneStillSells) {
    HouseWorld h({{"LicznikKasy", 5000}});
    auto* door = h.w.comp<DoorSliding>("door3");
    door->blokadadzialania = true;
    h.put("player", kDoor3);
    EXPECT_TRUE(h.obj("info")->activeSelf());
    h.tapInteract();
    EXPECT_EQ(h.profile("kupiony3"), 1);
    h.walkAway();
    h.put("player", kDoor3);
    EXPECT_FALSE(door->drzwiWielkie->GetBool("Otwieranie"));
    EXPECT_EQ(h.profile("NumerDomu"), 0);
    door->Odblokuj();
    // The player was already inside when the block was lifted, so it takes leaving and returning
    // to get a new entry that opens the door and records the house.
    h.walkAway();
    EXPECT_TRUE(door->drzwiWielkie->GetBool("Zamykanie"));
    h.put("player", kDoor3);
    EXPECT_TRUE(door->drzwiWielkie->GetBool("Otwieranie"));
    EXPECT_FALSE(door->drzwiWielkie->GetBool("Zamykanie"));
    EXPECT_EQ(h.profile("NumerDomu"), 3);
}

TEST(BoughtHouse, IsOpenFromTheStartItsMarkerGoesAfterASecondAndItsDoorRecordsTheSpawn) {
    HouseWorld h({{"kupiony3", 1}});
    auto* door = h.w.comp<DoorSliding>("door3");
    EXPECT_FALSE(door->dokupiena);
    EXPECT_TRUE(door->drzwiWielkie->GetBool("Zamykanie"));
    EXPECT_TRUE(h.obj("forSale3")->activeSelf());
    // Long enough for the one-second delay after which a bought house drops its marker.
    h.w.frames(62);
    EXPECT_FALSE(h.obj("forSale3")->activeSelf());
    h.put("player", kDoor3);
    EXPECT_EQ(h.profile("NumerDomu"), 3);
    EXPECT_FALSE(h.obj("info")->activeSelf());
    // The spawn mat records its own number, for the player only.
    h.put("stranger", {40, 0, 0});
    EXPECT_EQ(h.profile("NumerDomu"), 3);
    h.put("player", {40, 0, 0});
    // NumerDomu holds only the last place recorded, so the mat's 4 replaces the door's 3.
    EXPECT_EQ(h.profile("NumerDomu"), 4);
}

TEST(BoughtHouse, AMissingMoneyLabelStillGivesTheHouseForTheMoney) {
    json scene = readJson(fixture("profile/Houses.json"));
    // The field is reached by position, so reordering objects or children in the fixture would
    // clear something else and this test would no longer cover the missing label.
    scene["objects"][2]["children"][1]["components"][0]["LicznikKasy"] = nullptr;
    HouseWorld h({{"LicznikKasy", 6000}}, scene);
    h.w.comp<KupDom>("buyer3")->BuyHouse();
    EXPECT_EQ(h.profile("LicznikKasy"), 1000);
    EXPECT_EQ(h.profile("kupiony3"), 1);
    EXPECT_EQ(h.w.comp<KupDom>("buyer3")->LicznikKasyints, 1000);
    EXPECT_FALSE(h.w.comp<DoorSliding>("door3")->dokupiena);
}

struct GateCase {
    int level;
    bool open;
};

class CityGate : public ::testing::TestWithParam<GateCase> {};

TEST_P(CityGate, OpensFromTheStartAboveSocialLevelThirtyFourAndNotDuringTheScene) {
    HouseWorld h({{"SocialLevel", GetParam().level}});
    auto* gate = h.w.comp<DoorSliding>("gate");
    // The level is judged when the scene starts: 35 unlocks the gate, 34 does not. That is why the
    // 100 stored below changes nothing in this run.
    EXPECT_EQ(gate->dokupiena, !GetParam().open);
    h.w.store().setInt("SocialLevel", 100);  // reached during the scene: counts from the next load
    h.holdOnScreen();
    // Entering with interact held is what buys a house; at the gate it must leave dokupiena as it
    // was.
    h.put("player", kGate);
    h.releaseOnScreen();
    EXPECT_EQ(gate->dokupiena, !GetParam().open);
    h.walkAway();
    h.put("player", kGate);
    EXPECT_EQ(gate->drzwiWielkie->GetBool("Otwieranie"), GetParam().open);
}

INSTANTIATE_TEST_SUITE_P(Levels, CityGate,
                         ::testing::Values(GateCase{34, false}, GateCase{35, true}, GateCase{0, false}));

}  // namespace
}  // namespace miasto::test
