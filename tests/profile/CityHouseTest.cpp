// The city as a player meets it: buying house 3 at its locked door, going in and out, and the
// next run starting in front of it; the vault's key cards; the gate.
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/framework/CharacterHandleWeapon.h"
#include "platform/framework/InputManager.h"
#include "platform/framework/InventoryInputManager.h"
#include "platform/framework/Weapon.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Services.h"
#include "platform/scene/TestWorld.h"
#include "platform/ui/UiElements.h"
#include "profile/DoorSliding.h"
#include "world/DoubleSlidingDoorController.h"

namespace miasto::test {
namespace {

class City {
public:
    explicit City(const std::map<std::string, int32_t>& profile) {
        for (const auto& [k, v] : profile) w.store().setInt(k, v);
        w.loadFile(
            w.dir.write("MiastoBeta.json", readText(std::string(MIASTO_SOURCE_DIR) + "/scenes/MiastoBeta.json")));
        w.frames(2);
    }
    GameObject* player() { return w.scene().find("PlayerA"); }
    void teleport(Vec3 p, int frames = 6) {
        player()->transform().setPosition(p);
        w.frames(frames);
    }
    InputManager* im() { return w.scene().findWithTag("UiCamera")->getComponent<InputManager>(); }
    int profile(const char* k) { return w.store().getInt(k); }
    void tap() {
        w.engine().input().tapButton("Auto");
        w.frames(3);
    }
    TestWorld w;
};

TEST(CityHouse, BoughtAtItsDoorEnteredAndLeftTheNextRunStartsInFrontOfIt) {
    City c({{"NumerGry", 1}, {"LicznikKasy", 6000}, {"mebelaktywny1", 1}});
    auto* door = c.w.comp<DoorSliding>("saleHouse3Door");
    ASSERT_TRUE(door);
    EXPECT_FALSE(c.w.obj("furniture0")->activeInHierarchy());
    EXPECT_TRUE(c.w.obj("furniture1")->activeInHierarchy());  // the lamp was bought in the shop

    // At the locked door: the panel tells the price; interact buys.
    c.teleport({11, 0, 18.5});
    EXPECT_TRUE(c.w.obj("forSalePanel")->activeSelf());
    EXPECT_EQ(c.w.comp<Text>("forSaleTitle")->text, "House 3 for sale");
    EXPECT_TRUE(c.w.obj("saleHouse3ForSale")->activeSelf());
    c.tap();
    EXPECT_EQ(c.profile("kupiony3"), 1);
    EXPECT_EQ(c.profile("LicznikKasy"), 1000);
    EXPECT_FALSE(c.w.obj("forSalePanel")->activeSelf());
    EXPECT_FALSE(c.w.obj("saleHouse3ForSale")->activeSelf());

    // Walk away and back: the door opens, its leaf slides aside, and the house is remembered.
    c.teleport({11, 0, 13});
    c.teleport({11, 0, 18.5}, 60);
    EXPECT_TRUE(door->drzwiWielkie->GetBool("Otwieranie"));
    EXPECT_EQ(c.profile("NumerDomu"), 3);
    EXPECT_GT(c.w.obj("saleHouse3Leaf")->transform().localPosition().x, 2.0f);
    // Inside, then out again: the door closes behind.
    c.teleport({11, 0, 22.5}, 60);
    EXPECT_TRUE(door->drzwiWielkie->GetBool("Zamykanie"));
    c.teleport({11, 0, 18.5}, 10);
    c.teleport({9, 0, 12}, 60);
    EXPECT_TRUE(door->drzwiWielkie->GetBool("Zamykanie"));
    EXPECT_LT(c.w.obj("saleHouse3Leaf")->transform().localPosition().x, 0.1f);

    // A new run of the city: the player stands at house 3's point of entry, its door unlocked.
    c.w.scene().services().scenes->loadScene("MiastoBeta");
    c.w.frames(3);
    Vec3 at = c.player()->transform().position();
    EXPECT_NEAR(at.x, 11, 0.5);
    EXPECT_NEAR(at.z, 15, 0.5);
    EXPECT_FALSE(c.w.comp<DoorSliding>("saleHouse3Door")->dokupiena);
    EXPECT_TRUE(c.w.comp<DoorSliding>("saleHouse4Door")->dokupiena);
    EXPECT_EQ(errorCount(), 0);
}

// In through the gun shop's sliding door to the counter: its prompt shows, interact opens the
// inventory screen with the shop panel, the item shop opens on the guns, the blaster is bought,
// and it comes out beside the counter; the player takes it in hand and walks out with it.
TEST(CityGunCounter, WalkInBuyTheBlasterAndLeaveWithItInHand) {
    City c({{"NumerGry", 1}, {"LicznikKasy", 400}});
    auto* screen = c.w.comp<InventoryInputManager>("inventoryCanvas");
    auto* hands = c.player()->getComponent<CharacterHandleWeapon>();
    auto* door = c.w.comp<DoubleSlidingDoorController>("gunShopDoor");
    auto click = [&](const char* id) {
        GameObject* o = c.w.obj(id);
        ASSERT_TRUE(o && o->activeInHierarchy()) << id;
        o->getComponent<Button>()->click();
        c.w.frames(3);
    };
    c.teleport({9.5f, 0, -1});  // in the street before the shop's door
    EXPECT_FALSE(c.w.obj("promptGunShop")->activeSelf());
    c.teleport({9.5f, 0, -5}, 30);  // in the doorway: the leaves part
    EXPECT_NE(door->status, DoubleSlidingDoorStatus::Closed);
    c.teleport({9.5f, 0, -9.5f});  // at the counter
    EXPECT_TRUE(c.w.obj("promptGunShop")->activeSelf());
    EXPECT_EQ(c.w.obj("gunDrop")->tag(), "ShopDrop");

    c.tap();
    EXPECT_TRUE(screen->InventoryIsOpen);
    EXPECT_TRUE(c.w.obj("itemShopPanel")->activeInHierarchy());
    EXPECT_EQ(c.profile("rodzajsklepu"), 55);  // the counter's request for the guns, taken up
    click("shopButton");
    EXPECT_TRUE(c.w.obj("itemShopObj")->activeSelf());
    EXPECT_EQ(c.w.comp<Text>("shopTitle")->text, "ITEMS");  // the guns view the counter asked for
    EXPECT_EQ(c.w.comp<Text>("shopPrice")->text, "300");
    click("shopBuy");
    EXPECT_EQ(c.profile("LicznikKasy"), 100);
    click("shopExit");
    EXPECT_FALSE(c.w.obj("itemShopObj")->activeSelf());
    EXPECT_FALSE(screen->InventoryIsOpen);
    EXPECT_TRUE(c.w.obj("ui")->activeSelf());

    c.teleport({11.5f, 0, -8});  // the counter's drop point, where the blaster lies
    ASSERT_NE(hands->CurrentWeapon.get(), nullptr);
    EXPECT_EQ(hands->CurrentWeapon->WeaponName, "Blaster");
    c.teleport({9.5f, 0, -5}, 30);
    c.teleport({9.5f, 0, -1}, 90);  // out in the street: the prompt is gone, the door shuts behind
    EXPECT_FALSE(c.w.obj("promptGunShop")->activeSelf());
    EXPECT_EQ(c.w.obj("gunDrop")->tag(), "World");
    EXPECT_EQ(hands->CurrentWeapon->WeaponName, "Blaster");
    EXPECT_EQ(c.profile("LicznikKasy"), 100);
    EXPECT_EQ(errorCount(), 0);
}

// The gun shop's side door onto the yard west of it swings open as the player walks up, its lamp
// burning, lets the player through into the shop, and swings shut 4 s after the player came.
// At the car dealer's counter the same press opens the cars: the hover car bought and selected
// there comes out on the showroom floor, at the counter's drop point.
TEST(CityCarDealer, TheCarBoughtAndSelectedAtTheCounterComesOutOnTheShowroomFloor) {
    City c({{"NumerGry", 1}, {"LicznikKasy", 6000}});
    c.teleport({-10.5f, 0, -10});
    EXPECT_TRUE(c.w.obj("promptCarShop")->activeSelf());
    c.tap();
    EXPECT_EQ(c.w.comp<Text>("itemShopLogo")->text, "Cars Shop");
    for (const char* id : {"shopButton", "shopBuy", "shopSelect"}) {
        GameObject* o = c.w.obj(id);
        ASSERT_TRUE(o && o->activeInHierarchy()) << id;
        o->getComponent<Button>()->click();
        c.w.frames(3);
        if (std::string(id) == "shopButton") {
            EXPECT_EQ(c.w.comp<Text>("shopTitle")->text, "CARS");
        }
    }
    EXPECT_EQ(c.profile("LicznikKasy"), 1000);
    EXPECT_EQ(c.profile("cenyaut0"), 1);
    const Vec3 drop = c.w.obj("carDrop")->transform().position();
    int handedOut = 0;
    for (GameObject* o : c.w.scene().objects())
        if (!o->transform().parent() && o->name() == "HoverCar" && o != c.w.obj("car1"))
            handedOut += Vec3::distance(o->transform().position(), drop) < 1.0f;
    EXPECT_EQ(handedOut, 1);
    EXPECT_EQ(errorCount(), 0);
}

TEST(CitySideDoor, SwingsOpenForThePlayerLetsThemInAndShutsFourSecondsLater) {
    City c({{"NumerGry", 1}});
    GameObject* hinge = c.w.obj("gunShopSideDoorHinge");
    const float shutYaw = hinge->transform().eulerAngles().y;
    c.teleport({4, 0, -8.5f}, 2);  // in the yard outside, in the door's volume
    EXPECT_TRUE(c.w.obj("promptSideDoor")->activeSelf());
    EXPECT_TRUE(c.w.obj("gunShopSideDoorLamp")->activeSelf());
    c.w.frames(45);
    EXPECT_NEAR(hinge->transform().eulerAngles().y - shutYaw, 90, 1) << "swung in by a quarter turn";
    // Walk through the open doorway into the shop.
    c.w.engine().input().setAxis("Horizontal", 1);
    c.w.frames(60);
    c.w.engine().input().setAxis("Horizontal", 0);
    EXPECT_GT(c.player()->transform().position().x, 7.0f) << "the open doorway let the player in";
    c.w.frames(180);  // 4 s after the player came, and the swing back
    EXPECT_FALSE(c.w.obj("gunShopSideDoorLamp")->activeSelf());
    EXPECT_NEAR(hinge->transform().eulerAngles().y, shutYaw, 1);
    EXPECT_EQ(errorCount(), 0);
}

TEST(CityVault, TheGreenAndTheBlueCardTakeDownTheFieldAndTheDoorParts) {
    City c({{"NumerGry", 1}});
    c.teleport({-24, 0, -2});
    c.tap();
    EXPECT_TRUE(c.w.obj("refusedVault")->activeSelf());
    EXPECT_TRUE(c.w.obj("vaultField")->activeSelf());
    c.teleport({-16, 0, -5});  // the green card on the street
    c.teleport({26, 0, -10});  // the blue one in the office, through its sliding door
    EXPECT_TRUE(c.w.comp<Image>("greenCardIcon")->enabled());
    EXPECT_TRUE(c.w.comp<Image>("blueCardIcon")->enabled());
    c.teleport({-24, 0, -2});
    EXPECT_TRUE(c.w.obj("promptVault")->activeSelf());
    c.tap();
    EXPECT_FALSE(c.w.obj("vaultField")->activeSelf());
    EXPECT_FALSE(c.w.comp<Image>("greenCardIcon")->enabled());
    EXPECT_FALSE(c.w.comp<Image>("blueCardIcon")->enabled());
    c.teleport({-24, 0, -5}, 2);
    EXPECT_EQ(c.w.comp<DoubleSlidingDoorController>("vaultDoor")->status, DoubleSlidingDoorStatus::Animating);
    EXPECT_EQ(errorCount(), 0);
}

TEST(EastGate, StaysShutBelowSocialLevelThirtyFiveAndOpensFromIt) {
    for (int level : {34, 35}) {
        City c({{"NumerGry", 1}, {"SocialLevel", level}});
        c.teleport({37, 0, 0}, 80);
        auto* gate = c.w.comp<DoorSliding>("eastGate");
        EXPECT_EQ(gate->dokupiena, level < 35) << level;
        EXPECT_EQ(gate->drzwiWielkie->GetBool("Otwieranie"), level >= 35) << level;
    }
}

}  // namespace
}  // namespace miasto::test
