// The item shop's 3D view: views opened by the shop request, browsing, buying with money,
// selecting, and the crystal upgrades.
#include <gtest/gtest.h>

#include "platform/audio/AudioLog.h"
#include "platform/framework/Health.h"
#include "platform/scene/TestWorld.h"
#include "platform/ui/UiElements.h"
#include "profile/ItemShop.h"

namespace miasto::test {
namespace {

// Loads the shop scene over a seeded profile, calls ItemShop's methods directly and reads back
// labels, active objects, sounds and stored keys. The profile goes in before the load because the
// shop takes its opening view and stored choices from it. Store changes are checked right after a
// call, while labels are read only after a further frame. Clones share their source's name, so
// handed-out items are counted by name.
struct Shop {
    explicit Shop(std::map<std::string, int> profile = {}) {
        for (auto& [k, v] : profile) w.store().setInt(k, v);
        w.loadFile(fixture("profile/Shop.json"));
        w.frames(1);
        s = w.comp<ItemShop>("shop");
    }
    bool on(const char* id) { return w.obj(id)->activeSelf(); }
    std::string text(const char* id) { return w.comp<Text>(id)->text; }
    // Adds one for each logged event whose clip matches, so the count covers the whole test so far
    // and not just the last call.
    int sounds(const std::string& clip) {
        int n = 0;
        for (const SoundEvent& e : w.scene().services().audio->events()) n += e.clip == clip;
        return n;
    }
    int money() { return w.store().getInt("LicznikKasy"); }
    // Counts the original along with its clones, so one item handed out gives 2. Objects already
    // marked destroyed are left out.
    int copiesOf(const std::string& name) {
        int n = 0;
        for (GameObject* o : w.scene().objects()) n += o->name() == name && !o->isDestroyed();
        return n;
    }
    TestWorld w;
    ItemShop* s = nullptr;
};

TEST(ShopRequest, TheCarShopOpensOnCarsWithCarAndDroneTabsAndTheInventoryShopOnGuns) {
    Shop shop({{"rodzajsklepu", 2}});
    EXPECT_TRUE(shop.s->carsAct);
    EXPECT_FALSE(shop.s->characterAct);
    EXPECT_EQ(shop.text("title"), "CARS");
    EXPECT_EQ((std::vector<bool>{shop.on("carsTab"), shop.on("droneTab"), shop.on("gunsTab"), shop.on("furnitureTab")}),
              (std::vector<bool>{true, true, false, false}));
    // 55 replaces the request once it has been acted on, so the same request is not taken again on
    // later frames.
    EXPECT_EQ(shop.w.store().getInt("rodzajsklepu"), 55);
    // A request written while the shop is already running is picked up on the next frame: 1 opens
    // the guns, as 2 opened the cars.
    shop.w.store().setInt("rodzajsklepu", 1);
    shop.w.frames(1);
    EXPECT_TRUE(shop.s->gunsAct);
    EXPECT_FALSE(shop.s->carsAct);
    EXPECT_EQ(shop.text("title"), "ITEMS");
    EXPECT_EQ((std::vector<bool>{shop.on("carsTab"), shop.on("droneTab"), shop.on("gunsTab"), shop.on("furnitureTab")}),
              (std::vector<bool>{false, false, true, true}));
}

TEST(ShopCars, ABoughtCarShowsOwnedAndOffersSelectOnlyAfterBrowsingWhileANewOneShowsItsPrice) {
    Shop shop({{"cenyaut1", 1}, {"LicznikKasy", 1000}});
    shop.s->Cars();
    shop.w.frames(1);
    // Only cenyaut1 is seeded, so car 0 still shows its price while car 1, one step on, reads as
    // owned.
    EXPECT_EQ(shop.text("price"), "100");
    EXPECT_TRUE(shop.on("buyButton"));
    EXPECT_FALSE(shop.on("selectButton"));
    shop.s->Next();
    shop.w.frames(1);
    EXPECT_EQ(shop.text("price"), "OWNED");
    EXPECT_FALSE(shop.on("buyButton"));
    EXPECT_TRUE(shop.on("selectButton"));
    EXPECT_EQ(shop.s->currentObject.get(), shop.w.obj("realCar1"));
    shop.s->Select();
    EXPECT_FALSE(shop.on("selectButton"));
    EXPECT_EQ(shop.w.store().getInt("NumerAuta"), 1);
    shop.w.frames(1);
    EXPECT_EQ(shop.w.obj("playerCar"), nullptr);  // the old car goes ...
    // One is the shop's own realCar1, the other the clone given to the player.
    EXPECT_EQ(shop.copiesOf("realCar1"), 2);      // ... and the chosen one is handed out
    shop.s->Previous();
    shop.s->Buy();
    // Previous went back to the unowned car 0, priced at 100, so 1000 - 100 = 900.
    EXPECT_EQ(shop.money(), 900);
    EXPECT_EQ(shop.w.store().getInt("cenyaut0"), 1);
    EXPECT_TRUE(shop.on("selectButton"));
    EXPECT_EQ(shop.sounds("shop_ok"), 2);
}

TEST(ShopGuns, AlwaysPricedBuyableAgainAndHandedOutAtTheDropPointNeverSelected) {
    Shop shop({{"rodzajsklepu", 1}, {"LicznikKasy", 100}});
    for (int i = 0; i < 3; ++i) {
        shop.s->Buy();
        shop.w.frames(1);
        EXPECT_EQ(shop.text("price"), "30");
        EXPECT_TRUE(shop.on("buyButton"));
        EXPECT_FALSE(shop.on("selectButton"));
    }
    // Three guns at 30 each take 90 of the 100. The 10 left cannot pay for a fourth.
    EXPECT_EQ(shop.money(), 10);
    // The shop's own gun plus the three handed out.
    EXPECT_EQ(shop.copiesOf("gun0"), 4);
    // The fourth cannot be paid: nothing changes but the refusal sound.
    shop.s->Buy();
    EXPECT_EQ(shop.money(), 10);
    EXPECT_EQ(shop.copiesOf("gun0"), 4);
    EXPECT_EQ(shop.sounds("shop_wrong"), 1);
    shop.s->Select();
    // NumerAuta was never seeded and still reads 0, so Select in the guns view wrote no car
    // choice.
    EXPECT_EQ(shop.w.store().getInt("NumerAuta"), 0);
}

TEST(ShopDrones, ADroneOrAShieldBoughtUnlocksItsButtonAndSelectingAShieldKeepsTheDrone) {
    Shop shop({{"LicznikKasy", 1000}, {"NumerDrona", 2}});
    shop.s->Drones();
    for (int i = 0; i < 3; ++i) shop.s->Next();
    // Browsing starts at entry 0 and not at the stored NumerDrona of 2: from 2, three steps would
    // have stopped at the last entry, 4.
    EXPECT_EQ(shop.s->numerdrona, 3);
    shop.s->Buy();
    EXPECT_EQ(shop.w.store().getInt("PierwszyDron"), 1);
    // Drones and shields share one list and the cenydronow keys, but each kind has its own
    // first-purchase flag. Entry 3 is a drone and sets only PierwszyDron; entry 4 is a shield.
    EXPECT_EQ(shop.w.store().getInt("PierwszyShield"), 0);
    shop.s->Next();
    shop.s->Buy();
    EXPECT_EQ(shop.w.store().getInt("PierwszyShield"), 1);
    EXPECT_EQ(shop.w.store().getInt("cenydronow4"), 1);
    EXPECT_EQ(shop.money(), 1000 - 40 - 50);
    shop.s->Select();
    EXPECT_EQ(shop.w.store().getInt("NumerShielda"), 4);
    // The shield went into NumerShielda, so the drone chosen earlier stays in place.
    EXPECT_EQ(shop.w.store().getInt("NumerDrona"), 2);
    shop.w.frames(1);
    EXPECT_EQ(shop.text("title"), "DRONES/SHIELDS");
    EXPECT_EQ(shop.text("upValue"), "20");
}

TEST(ShopBrowsing, NextStopsOnTheLastEntryAndPreviousStepsBackFromAnyEntry) {
    Shop shop;
    shop.s->Drones();
    // Sets the index directly, so each check starts from a known entry whatever the one before it
    // left behind. The list has five entries, 0 to 4.
    auto at = [&](int from, bool next) {
        shop.s->numerdrona = from;
        next ? shop.s->Next() : shop.s->Previous();
        return shop.s->numerdrona;
    };
    EXPECT_EQ(at(3, true), 4);
    EXPECT_EQ(at(4, true), 4);
    EXPECT_EQ(at(4, false), 3);
    EXPECT_EQ(at(1, false), 0);
    EXPECT_EQ(at(0, false), 0);
    EXPECT_TRUE(shop.on("drone0"));
    EXPECT_FALSE(shop.on("drone4"));
}

TEST(ShopUpgrades, TwoCrystalsBuyHealthWithoutHealingAndOneCrystalOnlyGetsTheRefusal) {
    Shop shop({{"Crystals", 1}});
    Health* h = shop.w.comp<Health>("player");
    EXPECT_EQ(h->MaximumHealth, 150);
    shop.s->BuyUpgrades();  // characters view after enabling
    EXPECT_EQ(shop.sounds("shop_wrong"), 1);
    EXPECT_EQ(shop.w.store().getInt("Crystals"), 1);
    shop.w.store().setInt("Crystals", 2);
    shop.w.frames(1);
    h->CurrentHealth = 100;
    shop.s->BuyUpgrades();
    shop.s->BuyUpgrades();  // the same frame: the crystals are already spent
    EXPECT_EQ(shop.w.store().getInt("Crystals"), 0);
    // One purchase adds 6. Had the second call gone through as well, this would be 12 and the
    // maximum 162.
    EXPECT_EQ(shop.w.store().getInt("PlayerHealth"), 6);
    EXPECT_EQ(h->MaximumHealth, 156);
    // Only the maximum rises, 150 + 6 = 156; current health keeps the 100 set above.
    EXPECT_EQ(h->CurrentHealth, 100);
    shop.w.frames(1);
    EXPECT_EQ(shop.text("upValue"), "156");
    shop.w.store().setInt("Crystals", 2);
    shop.w.frames(1);
    shop.s->Drones();
    // The open view decides what the crystals buy: PlayerHealth in the characters view, DroneTime
    // here.
    shop.s->BuyUpgrades();
    EXPECT_EQ(shop.w.store().getInt("DroneTime"), 3);
    EXPECT_EQ(shop.w.store().getInt("Crystals"), 0);
}

TEST(ShopSelect, ACharacterChosenChangesThePlayersModelAndExitReturnsToTheGame) {
    Shop shop({{"cenypostaci1", 1}});
    // No view is chosen first because the shop opens on the characters; the seeded cenypostaci1
    // makes entry 1 owned and so selectable.
    shop.s->Next();
    shop.w.frames(1);
    EXPECT_TRUE(shop.on("selectButton"));
    shop.s->Select();
    EXPECT_EQ(shop.w.store().getInt("NumerPostaci"), 1);
    EXPECT_TRUE(shop.on("model1"));
    EXPECT_FALSE(shop.on("model0"));
    EXPECT_TRUE(shop.on("face1"));
    shop.s->Exit();
    EXPECT_FALSE(shop.on("shop"));
    EXPECT_FALSE(shop.on("shopCanvas"));
    EXPECT_TRUE(shop.on("mainCamera"));
    EXPECT_TRUE(shop.on("mainCanvas"));
}

TEST(ShopFurniture, BoughtFurnitureAppearsInTheHouseAndStaysThereOnTheNextVisit) {
    Shop shop({{"LicznikKasy", 100}});
    EXPECT_FALSE(shop.on("houseSofa"));
    shop.s->Furnitures();
    shop.s->Buy();
    EXPECT_TRUE(shop.on("houseSofa"));
    EXPECT_EQ(shop.w.store().getInt("mebelaktywny0"), 1);
    // The sofa costs 80, so 100 - 80 = 20.
    EXPECT_EQ(shop.money(), 20);
    shop.w.frames(1);
    EXPECT_EQ(shop.text("price"), "OWNED");
    // Switching the shop object off and on stands in for leaving and coming back, which runs its
    // enabling code again.
    shop.w.obj("shop")->setActive(false);
    shop.w.obj("shop")->setActive(true);
    EXPECT_TRUE(shop.on("houseSofa"));
}

TEST(ShopStoredIndex, AStoredCarBeyondTheListShowsTheFirstAndIsNotRewritten) {
    Shop shop({{"NumerAuta", 7}});
    // Index 7 lies outside the list, so the view falls back to entry 0 with a warning, while the
    // stored 7 is kept.
    EXPECT_EQ(shop.s->numerauta, 0);
    EXPECT_TRUE(shop.on("car0"));
    EXPECT_TRUE(logged("NumerAuta 7", LogLevel::Warning));
    EXPECT_EQ(shop.w.store().getInt("NumerAuta"), 7);
}

}  // namespace
}  // namespace miasto::test
