// The inventory screen: wanted stars from kills, the shop panel's titles, selling, the health
// item, coins and the open flag.
#include <gtest/gtest.h>

#include "platform/engine/EventBus.h"
#include "platform/framework/AddDeathPointFeedback.h"
#include "platform/framework/Coin.h"
#include "platform/framework/FeedbackPlayer.h"
#include "platform/framework/GameManager.h"
#include "platform/framework/Health.h"
#include "platform/framework/Inventory.h"
#include "platform/framework/InventoryDetails.h"
#include "platform/framework/InventoryEvents.h"
#include "platform/framework/InventoryInputManager.h"
#include "platform/framework/InventoryItem.h"
#include "platform/framework/InventorySlot.h"
#include "platform/scene/TestWorld.h"
#include "platform/ui/UiElements.h"

namespace miasto::test {
namespace {

// Opens the fixture's inventory screen with 1000 in the money store, and the tests then act on its
// parts: the screen's manager, its slots and bag, the kill feedback, the player and the coin.
// Money lives in the store, so it has to be written before the scene loads, and sales and coins
// are checked there. Results that travel as events are counted by listeners which a test adds
// before it acts.
struct Screen {
    Screen() {
        w.store().setInt("LicznikKasy", 1000);
        w.loadFile(fixture("framework/Inventory.json"));
        w.frames(1);
        im = w.comp<InventoryInputManager>("canvas");
    }
    std::vector<bool> stars() {
        return {w.obj("star1")->activeSelf(), w.obj("star2")->activeSelf(), w.obj("star3")->activeSelf()};
    }
    std::string text(const char* id) { return w.comp<Text>(id)->text; }
    TestWorld w;
    InventoryInputManager* im = nullptr;
};

// A kill count set in one go, the star level expected from it, and which of the three icons should
// be lit.
struct StarCase {
    int kills;
    int stars;
    std::vector<bool> icons;
};

class WantedLevel : public ::testing::TestWithParam<StarCase> {};

TEST_P(WantedLevel, KillsRaiseStarsAndAJumpLightsOnlyTheReachedIcon) {
    Screen s;
    // The count jumps without passing the lower steps, so only the icon of the level reached is
    // lit: 4 kills light the second and not the first.
    s.im->LicznikSmierci = GetParam().kills;
    s.w.frames(1);
    EXPECT_EQ(s.im->Gwiazdkii, GetParam().stars);
    EXPECT_EQ(s.stars(), GetParam().icons);
}

INSTANTIATE_TEST_SUITE_P(Kills, WantedLevel,
                         ::testing::Values(StarCase{1, 0, {false, false, false}}, StarCase{2, 1, {true, false, false}},
                                           StarCase{4, 2, {false, true, false}}, StarCase{7, 3, {false, false, true}}));

TEST(WantedLevel, FeedbackKillsClimbAndFiftyQuietSecondsClearEverythingButAKillRestartsTheWait) {
    Screen s;
    FeedbackPlayer* kill = s.w.comp<FeedbackPlayer>("kills");
    // One kill per frame lets the count pass 2, 4 and 7 in turn, lighting one more icon at each of
    // them, which is why all three are on at the end.
    for (int i = 0; i < 7; ++i) {
        kill->PlayFeedbacks({}, 1);
        s.w.frames(1);
    }
    EXPECT_EQ(s.im->LicznikSmierci, 7);
    EXPECT_EQ(s.im->Gwiazdkii, 3);
    EXPECT_EQ(s.stars(), (std::vector<bool>{true, true, true}));
    s.im->Policjancii = 1;
    // One second short of the 50 that clear the stars.
    s.w.frames(49 * 10, 0.1f);  // 49 s
    kill->PlayFeedbacks({}, 1);
    s.w.frames(1, 0.1f);
    // About 94 s since the seventh kill but only 45 since the last one. The stars are still there,
    // so the wait did start anew.
    s.w.frames(45 * 10, 0.1f);
    EXPECT_EQ(s.im->Gwiazdkii, 3);
    EXPECT_EQ(s.im->Policjancii, 1);
    // Now 51 s since the last kill: the stars, the kill count and Policjancii are cleared
    // together.
    s.w.frames(6 * 10, 0.1f);
    EXPECT_EQ(s.im->Gwiazdkii, 0);
    EXPECT_EQ(s.im->LicznikSmierci, 0);
    EXPECT_EQ(s.im->Policjancii, 0);
    EXPECT_EQ(s.stars(), (std::vector<bool>{false, false, false}));
}

TEST(ShopPanel, IsTitledForTheEntranceAndHiddenAfterTheFirstSecond) {
    Screen s;
    EXPECT_TRUE(s.w.obj("shopPanel")->activeSelf());
    // With the frame from the constructor this makes 62, just over one second.
    s.w.frames(61);
    EXPECT_FALSE(s.w.obj("shopPanel")->activeSelf());
    EXPECT_EQ(s.text("money"), "1000");
    s.w.store().setInt("rodzajsklepu", 2);
    s.w.store().setInt("LicznikKasy", 1200);
    // The titles and the money are read from the store when the screen opens, so they are right at
    // once, with no frame run in between.
    s.im->OpenInventory();
    EXPECT_EQ(s.text("logo"), "Cars Shop");
    EXPECT_EQ(s.text("buyText"), "Buy Cars");
    EXPECT_EQ(s.text("money"), "1200");
    s.w.store().setInt("rodzajsklepu", 1);
    s.im->OpenInventory();
    EXPECT_EQ(s.text("logo"), "Item Shop");
    EXPECT_EQ(s.text("buyText"), "Buy Items");
}

TEST(InventoryScreen, OpeningRaisesThePauseFlagFadesInAndGameTimeGoesOn) {
    Screen s;
    int saves = 0;
    // The comparison adds 1 for a save and 0 for other game events.
    s.w.scene().services().events->listen<GameEvent>({}, [&](const GameEvent& e) { saves += e.name == "Save"; });
    auto* group = s.w.comp<CanvasGroup>("canvas");
    EXPECT_FLOAT_EQ(group->alpha, 0);
    const double before = s.w.scene().time().time;
    s.w.engine().input().tapButton("Inventory");
    // 20 frames are about 0.33 s, long enough for the fade to finish.
    s.w.frames(20);
    EXPECT_TRUE(s.im->InventoryIsOpen);
    EXPECT_TRUE(gameManager(s.w.scene().services()).paused);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_TRUE(group->takesInput());
    // Nearly the whole 0.33 s has to show on the scene's clock: the pause flag is up, but time is
    // not stopped.
    EXPECT_GT(s.w.scene().time().time, before + 0.3);
    s.im->CloseInventory();
    s.w.frames(20);
    EXPECT_FALSE(gameManager(s.w.scene().services()).paused);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_EQ(saves, 0);
    // The first closing saved nothing. With this flag on, closing sends the save at once, without
    // waiting for a frame.
    s.im->SaveInventoryy = true;
    s.im->OpenInventory();
    s.im->CloseInventory();
    EXPECT_EQ(saves, 1);
}

TEST(Selling, PaysTheShownPriceEmptySlotsRaiseAnErrorAndAWordlessPricePaysNothing) {
    Screen s;
    int errors = 0;
    s.w.scene().services().events->listen<InventoryEvent>(
        {}, [&](const InventoryEvent& e) { errors += e.type == InventoryEventType::Error; });
    EXPECT_EQ(s.w.comp<InventorySlot>("slot2")->ItemPrices, 3);
    EXPECT_EQ(s.w.comp<InventorySlot>("slot1")->ItemPrices, 150);
    s.w.comp<InventorySlot>("slot1")->Select();
    // The 150 of the first slot is added to the 1000, the text on screen follows, and place 1 of
    // the bag is empty.
    s.im->Sell();
    EXPECT_EQ(s.w.store().getInt("LicznikKasy"), 1150);
    EXPECT_EQ(s.text("money"), "1150");
    EXPECT_EQ(s.w.comp<Inventory>("bag")->ItemAt(1), nullptr);
    EXPECT_EQ(s.w.comp<Inventory>("bag")->ItemPrices, 150);
    // The selection still points at the same slot, so a repeated sale finds nothing there: one
    // error and no money.
    s.im->Sell();  // the slot is empty now
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(s.w.store().getInt("LicznikKasy"), 1150);
    s.w.comp<InventorySlot>("slot2")->Select();
    // The sale adds nothing even though this slot's ItemPrices is 3, and one filled slot is left
    // in the bag.
    s.im->Sell();
    EXPECT_EQ(s.w.store().getInt("LicznikKasy"), 1150);
    EXPECT_EQ(s.w.comp<Inventory>("bag")->NumberOfFilledSlots(), 1);
}

TEST(PriceText, OnlyAWholeNumberIsAPrice) {
    // Spaces around the number and a sign are accepted. Letters after the digits, an empty text or
    // a number too big for an int give 0, while the largest int still passes.
    for (auto [text, price] :
         {std::pair{"150", 150}, std::pair{" -20 ", -20}, std::pair{"+7", 7}, std::pair{"12abc", 0}, std::pair{"", 0},
          std::pair{"99999999999", 0}, std::pair{"2147483647", 2147483647}})
        EXPECT_EQ(InventoryDetails::ParsePrice(text), price) << text;
}

TEST(HealthItem, HealsThePlayerBelowItsStartUncappedAndIsUsedUp) {
    Screen s;
    Health* h = s.w.comp<Health>("player");
    Inventory* bag = s.w.comp<Inventory>("bag");
    h->CurrentHealth = 95;
    EXPECT_TRUE(bag->UseItem("Potion"));
    // 95 + 20 goes through whole and is not cut at the starting health, which lies above 95 and no
    // higher than 115.
    EXPECT_EQ(h->CurrentHealth, 115);
    EXPECT_TRUE(logged("increase character's health by 20", LogLevel::Info));
    EXPECT_TRUE(bag->InventoryContains("Potion").empty());
    // The first potion is used up, so another is put in the bag to try again at 115.
    EXPECT_TRUE(bag->AddItem(s.w.scene().findById("potion")->getComponent<InventoryItem>()));
    EXPECT_TRUE(bag->UseItem("Potion"));
    EXPECT_EQ(h->CurrentHealth, 115);  // at or above its start: no more
}

TEST(CoinPickup, ThePlayerWalkingIntoACoinTakesItsMoneyAndPoints) {
    Screen s;
    int points = 0;
    s.w.scene().services().events->listen<PointsEvent>({}, [&](const PointsEvent& e) { points += e.points; });
    // The player is set down at the coin and gets a few frames for the touch to be noticed. The
    // coin adds 25 to the 1000, sends 10 points and switches itself off.
    s.w.obj("player")->transform().setPosition({6, 1, 0});
    s.w.frames(3);
    EXPECT_EQ(s.w.store().getInt("LicznikKasy"), 1025);
    EXPECT_EQ(points, 10);
    EXPECT_FALSE(s.w.obj("coin")->activeSelf());
}

}  // namespace
}  // namespace miasto::test
