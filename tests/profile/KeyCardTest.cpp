// Key cards and the zones the interact button works: picking cards up (the icons on the
// interface), spending them at a card door, refusals, limited uses, a missing icon.
#include <gtest/gtest.h>

#include "HouseScene.h"
#include "platform/framework/FeedbackPlayer.h"
#include "platform/framework/Inventory.h"
#include "platform/framework/InventoryItem.h"
#include "platform/framework/KeyCardZone.h"
#include "platform/ui/UiElements.h"

namespace miasto::test {
namespace {

// Walks the player onto card pickups, a card door, a limited switch and a door that takes a key
// item, then checks what was spent and which bound operations Counter recorded. Pickups act on
// entry, while zones wait for interact to be pressed with the player inside. A card counts as held
// while its interface icon is enabled, so the icons have to exist for cards to be given or spent.
const Vec3 kGreenPickup{0, 0, 20}, kBothPickup{10, 0, 20}, kCardDoor{20, 0, 20}, kSwitch{30, 0, 20};

// Reads the Image component's enabled flag, not whether the icon object is active.
bool held(HouseWorld& h, const char* icon) { return h.w.comp<Image>(icon)->enabled(); }

TEST(CardPickup, APickupWithBothColoursGivesBothCardsAndVanishesOnlyForThePlayer) {
    HouseWorld h;
    h.put("stranger", kBothPickup);
    EXPECT_TRUE(h.obj("bothCards")->activeSelf());
    EXPECT_FALSE(held(h, "greenIcon"));
    h.walkAway("stranger");
    h.put("player", kBothPickup);
    EXPECT_FALSE(h.obj("bothCards")->activeSelf());
    EXPECT_TRUE(held(h, "greenIcon"));
    EXPECT_TRUE(held(h, "blueIcon"));
}

TEST(CardDoor, WithOnlyTheGreenCardItSpendsItThenRefusesAndStaysShut) {
    HouseWorld h;
    h.put("player", kGreenPickup);
    // Stops here if the pickup failed; otherwise the check for a spent card below would pass
    // without any card having been used.
    ASSERT_TRUE(held(h, "greenIcon"));
    h.put("player", kCardDoor);
    EXPECT_TRUE(h.obj("cardPrompt")->activeSelf());
    h.tapInteract();
    auto* zone = h.w.comp<KeyCardZone>("cardDoor");
    auto* log = h.w.comp<Counter>("log");
    EXPECT_FALSE(held(h, "greenIcon"));  // spent
    EXPECT_TRUE(h.obj("refused")->activeSelf());
    EXPECT_EQ(log->keyUsed, 0);
    EXPECT_EQ(log->opened, 0);
    // A refused press still counts as an activation, although neither bound operation ran.
    EXPECT_EQ(zone->TimesActivated, 1);
    // The door takes green first and then looks for blue, so Ikona is left on the icon whose card
    // was lacking.
    EXPECT_EQ(zone->Ikona.get(), h.obj("blueIcon"));
    h.w.frames(100);
    EXPECT_FALSE(h.obj("refused")->activeSelf());  // the refusal shows for a while
    h.walkAway();
    EXPECT_FALSE(h.obj("cardPrompt")->activeSelf());
}

TEST(CardDoor, WithBothCardsItSpendsBothRaisesTheKeyEventAndOpens) {
    HouseWorld h;
    h.put("player", kBothPickup);
    h.put("player", kCardDoor);
    h.holdOnScreen();  // held for many frames: one press, one use
    h.w.frames(20);
    h.releaseOnScreen();
    auto* log = h.w.comp<Counter>("log");
    EXPECT_FALSE(held(h, "greenIcon"));
    EXPECT_FALSE(held(h, "blueIcon"));
    // The event is raised once for the whole use, not once per card.
    EXPECT_EQ(log->keyUsed, 1);
    EXPECT_EQ(log->opened, 1);
    EXPECT_FALSE(h.obj("refused")->activeSelf());
    // The cards are gone: the next press is refused.
    h.tapInteract();
    // Still 1 from the first use, as the second press found both icons off.
    EXPECT_EQ(log->opened, 1);
    EXPECT_TRUE(h.obj("refused")->activeSelf());
}

TEST(CardDoor, PressingOutsideTheZoneDoesNothing) {
    HouseWorld h;
    h.put("player", kBothPickup);
    // Six units past the card door along z, outside its zone, with both cards in hand so that only
    // the distance can stop it.
    h.put("player", {20, 0, 26});
    h.tapInteract();
    EXPECT_TRUE(held(h, "greenIcon"));
    EXPECT_EQ(h.w.comp<Counter>("log")->opened, 0);
}

TEST(MissingIcon, APickupAndACardDoorWithoutTheBlueIconOnTheInterfaceGiveWhatTheyCanAndRefuseCleanly) {
    json scene = readJson(fixture("profile/Houses.json"));
    json& hud = scene["objects"][1]["children"];
    // Removed by position: in the fixture the blue icon is child 3 of the interface and the green
    // one child 2. The scene is edited before HouseWorld is built because its constructor loads
    // it.
    hud.erase(hud.begin() + 3);  // no blue icon
    HouseWorld h({}, scene);
    h.put("player", kBothPickup);
    EXPECT_TRUE(held(h, "greenIcon"));
    // One card that can be given is enough for the pickup to be used up, even though the blue one
    // had no icon.
    EXPECT_FALSE(h.obj("bothCards")->activeSelf());
    EXPECT_TRUE(logged("no card icon tagged BlueKeyCard", LogLevel::Warning));
    h.put("player", kCardDoor);
    h.tapInteract();
    EXPECT_TRUE(h.obj("refused")->activeSelf());
    EXPECT_EQ(h.w.comp<Counter>("log")->opened, 0);
    EXPECT_EQ(errorCount(), 0);
}

TEST(MissingIcon, APickupThatCanGiveNoCardStaysWhereItIs) {
    json scene = readJson(fixture("profile/Houses.json"));
    json& hud = scene["objects"][1]["children"];
    hud.erase(hud.begin() + 2);  // no green icon
    HouseWorld h({}, scene);
    h.put("player", kGreenPickup);
    // This pickup has only a green card to give, so without that icon it stays in the scene.
    EXPECT_TRUE(h.obj("greenCard")->activeSelf());
    EXPECT_EQ(errorCount(), 0);
}

TEST(Switch, ALimitedZoneCountsItsUsesAndStopsWhenTheyAreSpent) {
    HouseWorld h;
    h.put("player", kSwitch);
    for (int i = 0; i < 3; ++i) h.tapInteract();
    auto* zone = h.w.comp<InteractZone>("switch");
    // Three presses but two uses: the third finds no activations left and runs nothing, so
    // TimesActivated stops at 2 as well.
    EXPECT_EQ(h.w.comp<Counter>("log")->opened, 2);
    EXPECT_EQ(zone->NumberOfActivationsLeft, 0);
    EXPECT_EQ(zone->TimesActivated, 2);
    // A spent zone keeps track of who stands in it, until they leave.
    EXPECT_EQ(zone->CharacterInZone.get(), h.obj("player"));
    h.walkAway();
    EXPECT_FALSE(zone->CharacterInZone);
}

}  // namespace
}  // namespace miasto::test

namespace miasto::test {
namespace {

class KeyDoor : public ::testing::TestWithParam<bool> {};

TEST_P(KeyDoor, OpensWithTheKeyItemFromTheMainInventoryAndUsesItUp) {
    json scene = readJson(fixture("profile/Houses.json"));
    // Puts the key item in the main inventory only when the parameter is true. The path goes by
    // position, so object 11 of the fixture has to remain the bag.
    if (GetParam()) scene["objects"][11]["components"][0]["Content"] = {{{"template", "officeKey"}}};
    HouseWorld h({}, scene);
    auto* bag = h.w.comp<Inventory>("bag");
    // Confirms the starting contents, since the last check expects an empty result in both cases:
    // the key was either used up or never there.
    ASSERT_EQ(bag->InventoryContains("OfficeKey").size(), GetParam() ? 1u : 0u);
    h.put("player", {40, 0, 20});
    h.tapInteract();
    EXPECT_EQ(h.w.comp<Counter>("log")->keyUsed, GetParam() ? 1 : 0);
    EXPECT_EQ(h.obj("refused")->activeSelf(), !GetParam());
    EXPECT_TRUE(bag->InventoryContains("OfficeKey").empty());
}

INSTANTIATE_TEST_SUITE_P(KeyHeld, KeyDoor, ::testing::Bool());

}  // namespace
}  // namespace miasto::test
