// The gun counter and the car dealer: the drop point they lend the shop while the player stands
// at them, the request they leave for the item shop, the one-second lock; health pickups and the
// furniture shown in the house.
#include <gtest/gtest.h>

#include "HouseScene.h"
#include "platform/framework/FeedbackPlayer.h"
#include "platform/framework/Health.h"
#include "platform/framework/InventoryInputManager.h"
#include "platform/physics/CharacterController.h"
#include "platform/ui/HealthBar.h"
#include "platform/ui/UiElements.h"
#include "profile/AutoHealthPicker.h"
#include "profile/CarShop.h"
#include "profile/InventoryShop.h"

namespace miasto::test {
namespace {

const Vec3 kGunCounter{0, 0, 0}, kCarDealer{20, 0, 0};

HouseWorld shops(const std::map<std::string, int32_t>& profile = {}) {
    return HouseWorld(profile, readJson(fixture("profile/Shops.json")));
}

InventoryInputManager* inventory(HouseWorld& h) { return h.w.comp<InventoryInputManager>("inventoryCanvas"); }

struct CounterCase {
    const char* counter;
    Vec3 at;
    const char* drop;
    int request;
    const char* logo;
};

class CounterOpens : public ::testing::TestWithParam<CounterCase> {};

TEST_P(CounterOpens, StandingThereLendsItsDropPointAndInteractOpensTheShopWithItsRequest) {
    const CounterCase& c = GetParam();
    HouseWorld h = shops();
    h.w.frames(70);  // the shop panel is hidden after its first second
    ASSERT_FALSE(h.obj("shopPanel")->activeSelf());
    h.put("player", c.at, 4);
    EXPECT_EQ(h.obj(c.drop)->tag(), "ShopDrop");
    EXPECT_FALSE(inventory(h)->InventoryIsOpen);
    h.tapInteract();
    EXPECT_TRUE(h.obj("shopPanel")->activeSelf());
    EXPECT_EQ(h.profile("rodzajsklepu"), c.request);
    EXPECT_TRUE(inventory(h)->InventoryIsOpen);
    EXPECT_EQ(h.w.comp<Text>("shopLogo")->text, c.logo);
    EXPECT_EQ(errorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Shops, CounterOpens,
                         ::testing::Values(CounterCase{"gunCounter", kGunCounter, "gunDrop", 1, "Item Shop"},
                                           CounterCase{"carDealer", kCarDealer, "carDrop", 2, "Cars Shop"}),
                         [](const auto& test) { return std::string(test.param.counter); });

TEST(ShopCounter, AStrangerNeitherLendsTheDropPointNorOpensButAnyoneLeavingTakesItBack) {
    HouseWorld h = shops();
    h.w.frames(70);
    h.holdOnScreen();
    h.put("stranger", kGunCounter);
    EXPECT_EQ(h.obj("gunDrop")->tag(), "World");
    EXPECT_FALSE(inventory(h)->InventoryIsOpen);
    h.put("player", kGunCounter + Vec3{0.8f, 0, 0});  // walking in with the button held opens the shop
    EXPECT_EQ(h.obj("gunDrop")->tag(), "ShopDrop");
    EXPECT_EQ(h.profile("rodzajsklepu"), 1);
    h.releaseOnScreen();
    inventory(h)->CloseInventory();
    h.w.frames(1);
    h.put("stranger", {-20, 0, -20}, 1);  // leaving, while the player is still inside
    EXPECT_EQ(h.obj("gunDrop")->tag(), "World");
}

TEST(ShopCounter, TwoPressesWithinASecondOpenTheShopOnce) {
    HouseWorld h = shops();
    h.w.frames(70);
    h.put("player", kGunCounter);
    auto* counter = h.w.comp<InventoryShop>("gunCounter");
    h.tapInteract();
    EXPECT_EQ(counter->blokada, 1);
    inventory(h)->CloseInventory();
    h.w.store().setInt("rodzajsklepu", 55);  // what the item shop writes once it has acted
    h.w.frames(20);
    h.tapInteract();
    EXPECT_EQ(h.profile("rodzajsklepu"), 55);
    EXPECT_FALSE(inventory(h)->InventoryIsOpen);
    h.w.frames(60);
    EXPECT_EQ(counter->blokada, 0);
    h.tapInteract();
    EXPECT_EQ(h.profile("rodzajsklepu"), 1);
}

TEST(ShopCounter, WhatIsBoughtAfterThePlayerSteppedOffIsStillHandedOutAtThatCounter) {
    HouseWorld h = shops();
    h.w.frames(70);
    h.put("player", kCarDealer);
    h.tapInteract();
    inventory(h)->Buy();  // from the inventory screen to the shop's 3D view
    ASSERT_TRUE(h.obj("shopView")->activeSelf());
    h.walkAway();
    EXPECT_EQ(h.obj("carDrop")->tag(), "ShopDrop");
    EXPECT_EQ(h.w.scene().findWithTag("ShopDrop"), h.obj("carDrop"));
    h.obj("shopView")->setActive(false);  // the shop's exit
    h.w.frames(1);
    EXPECT_EQ(h.obj("carDrop")->tag(), "World");
}

struct HealCase {
    int current, bonus, after;
};

class HealthPickup : public ::testing::TestWithParam<HealCase> {};

TEST_P(HealthPickup, AddsItsBonusBelowTheStartingHealthUncappedAndVanishesEitherWay) {
    HouseWorld h = shops();
    auto* health = h.w.comp<Health>("player");
    health->CurrentHealth = GetParam().current;
    h.w.comp<AutoHealthPicker>("medkit")->HealthBonus = GetParam().bonus;
    h.put("stranger", {0, 0, 20});
    EXPECT_TRUE(h.obj("medkit")->activeSelf());
    h.walkAway("stranger");
    h.put("player", {0, 0, 20});
    EXPECT_EQ(health->CurrentHealth, GetParam().after);
    EXPECT_FALSE(h.obj("medkit")->activeSelf());
    EXPECT_TRUE(logged("increase character's health by " + std::to_string(GetParam().bonus), LogLevel::Info));
}

INSTANTIATE_TEST_SUITE_P(Health, HealthPickup,
                         ::testing::Values(HealCase{95, 20, 115}, HealCase{100, 20, 100}, HealCase{10, 5, 15}));

TEST(Furniture, OnlyThePiecesBoughtAreShownInTheHouse) {
    HouseWorld h = shops({{"mebelaktywny3", 1}, {"mebelaktywny4", 7}});
    for (const char* id : {"sofa", "lamp", "table"}) EXPECT_FALSE(h.obj(id)->activeSelf()) << id;
    EXPECT_TRUE(h.obj("bed")->activeSelf());
    EXPECT_TRUE(h.obj("tv")->activeSelf());  // a value other than 0 or 1 leaves it as placed
}

}  // namespace
}  // namespace miasto::test
