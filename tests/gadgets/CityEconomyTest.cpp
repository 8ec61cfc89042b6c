// The city as the game ships it: pick up a coin, open the shop from the inventory screen, buy a
// gun with the money, take it from the drop point, release the drone and see it expire.
#include <gtest/gtest.h>

#include "gadgets/CharacterReleaseDrone.h"
#include "gadgets/DroneLaserSight.h"
#include "platform/engine/Dump.h"
#include "platform/framework/CharacterHandleWeapon.h"
#include "platform/framework/Health.h"
#include "platform/framework/InventoryInputManager.h"
#include "platform/framework/Weapon.h"
#include "platform/render/components/LineRenderer.h"
#include "platform/scene/TestWorld.h"
#include "platform/ui/HealthBar.h"
#include "platform/ui/UiElements.h"
#include "profile/ItemShop.h"

namespace miasto::test {
namespace {

constexpr float kStep = 0.05f;

struct City {
    City() {
        w.store().setInt("NumerGry", 1);
        w.store().setInt("LicznikKasy", 250);
        w.store().setInt("PierwszyDron", 1);  // a drone bought on an earlier visit
        w.store().setInt("NumerDrona", 1);
        w.loadFile(std::string(MIASTO_SOURCE_DIR) + "/scenes/MiastoBeta.json");
        w.frames(30, kStep);
    }
    void click(const char* id) {
        GameObject* o = w.obj(id);
        ASSERT_NE(o, nullptr) << id;
        ASSERT_TRUE(o->activeInHierarchy()) << id;
        o->getComponent<Button>()->click();
        w.frames(2, kStep);
    }
    void walkTo(Vec3 p) {
        w.obj("player")->transform().setPosition(p);
        w.frames(6, kStep);
    }
    GameObject* drone() { return w.scene().findWithTag("Drone"); }
    TestWorld w;
};

TEST(CityEconomy, ACoinPaysTheShopSellsAGunTheDropPointHandsItOverAndTheDroneFliesItsTime) {
    City c;
    auto* screen = c.w.comp<InventoryInputManager>("inventoryCanvas");
    auto* hands = c.w.comp<CharacterHandleWeapon>("player");
    ASSERT_NE(hands->CurrentWeapon.get(), nullptr);
    EXPECT_EQ(hands->CurrentWeapon->WeaponName, "Fists");
    EXPECT_EQ(c.w.comp<Health>("player")->CurrentHealth, 150);

    c.walkTo({12, 0, 0});  // the first coin
    EXPECT_EQ(c.w.store().getInt("LicznikKasy"), 300);
    EXPECT_FALSE(c.w.obj("coin0")->activeSelf());

    c.walkTo({9.5f, 0, -9.5f});  // at the gun shop's counter, whose drop point hands out what is bought
    c.click("bagButton");
    EXPECT_TRUE(screen->InventoryIsOpen);
    EXPECT_EQ(c.w.comp<Text>("hudMoney")->text, "300");
    c.click("shopButton");
    EXPECT_FALSE(screen->InventoryIsOpen);
    EXPECT_TRUE(c.w.obj("itemShopObj")->activeSelf());
    EXPECT_TRUE(c.w.obj("shopCamera")->activeSelf());
    EXPECT_FALSE(c.w.obj("ui")->activeSelf());
    c.click("tabGuns");
    EXPECT_EQ(c.w.comp<Text>("shopTitle")->text, "ITEMS");
    EXPECT_EQ(c.w.comp<Text>("shopPrice")->text, "300");
    c.click("shopBuy");
    EXPECT_EQ(c.w.store().getInt("LicznikKasy"), 0);
    c.click("shopBuy");  // nothing left to pay with
    EXPECT_EQ(c.w.store().getInt("LicznikKasy"), 0);
    c.click("shopExit");
    EXPECT_TRUE(c.w.obj("ui")->activeSelf());
    EXPECT_FALSE(c.w.obj("itemShopObj")->activeSelf());

    c.walkTo({11.5f, 0, -8});  // the counter's drop point
    ASSERT_NE(hands->CurrentWeapon.get(), nullptr);
    EXPECT_EQ(hands->CurrentWeapon->WeaponName, "Blaster");
    EXPECT_EQ(hands->weaponIdp, "Blaster");

    ASSERT_TRUE(c.w.obj("buttonDron")->activeInHierarchy());
    c.w.engine().input().tapButton("Drone");
    c.w.frames(2, kStep);
    ASSERT_NE(c.drone(), nullptr);
    EXPECT_EQ(c.drone()->name(), "DroneHornet");
    EXPECT_FALSE(c.w.obj("buttonDronPress")->activeSelf());
    EXPECT_TRUE(c.w.obj("droneCountdown")->activeSelf());
    c.w.frames(int(19.5f / kStep), kStep);
    ASSERT_NE(c.drone(), nullptr);
    const Vec3 player = c.w.obj("player")->transform().position();
    EXPECT_LT(Vec3::distance(c.drone()->transform().position(), player), 4.0f);  // it stays beside the player
    c.w.frames(int(1.0f / kStep), kStep);
    EXPECT_EQ(c.drone(), nullptr);
    c.w.frames(int(10.5f / kStep), kStep);
    EXPECT_TRUE(c.w.obj("buttonDronPress")->activeSelf());
    EXPECT_EQ(errorCount(), 0);
}

// Facing the concrete wall at the north end of the race street with bare fists: the released drone
// flies beside the player, looks the same way, and its beam ends on the wall (as the dump shows it).
TEST(CityEconomy, TheReleasedDronesLaserFindsTheWallAheadAndHidesWhenTheBlasterIsDrawn) {
    City c;
    GameObject* player = c.w.obj("player");
    player->transform().setPosition({-1, 0, 30});
    player->transform().setEulerAngles({0, 0, 0});
    c.w.frames(2, kStep);
    c.w.engine().input().tapButton("Drone");
    c.w.frames(int(2.0f / kStep), kStep);
    ASSERT_NE(c.drone(), nullptr);

    const Transform& wall = c.w.obj("wall")->transform();  // 12 wide, 3 high, its south face at z 39.5
    const Vec3 centre = wall.position(), half = wall.localScale() * 0.5f;
    json sight;
    for (const json& o : dumpObjects(c.w.scene()))
        for (const json& comp : o["components"])
            if (comp["type"] == "DroneLaserSight" && o["id"].is_null()) sight = comp["fields"];
    ASSERT_FALSE(sight.is_null()) << "the released drone carries a laser sight";
    EXPECT_TRUE(sight["_hit"].get<bool>());
    const json& end = sight["_destination"];
    EXPECT_NEAR(end[2].get<float>(), centre.z - half.z, 1e-3);
    EXPECT_NEAR(end[0].get<float>(), centre.x, half.x);
    EXPECT_NEAR(end[1].get<float>(), centre.y, half.y);
    const json& origin = sight["_origin"];
    EXPECT_GT(origin[1].get<float>(), 1.5f) << "the beam starts at the flying drone, not on the ground";

    DroneLaserSight* laser = c.drone()->getComponentInChildren<DroneLaserSight>();
    ASSERT_NE(laser, nullptr);
    LineRenderer* line = laser->getComponent<LineRenderer>();
    EXPECT_TRUE(line->enabled());
    auto* hands = c.w.comp<CharacterHandleWeapon>("player");
    hands->ChangeWeapon(c.w.scene().findById("blaster")->getComponent<Weapon>(), "Blaster");
    c.w.frames(2, kStep);
    EXPECT_TRUE(hands->HoldsOwnWeapon());
    EXPECT_FALSE(line->enabled()) << "a gun of the player's own hides the drone's sight";
    EXPECT_EQ(errorCount(), 0);
}

}  // namespace
}  // namespace miasto::test
