// The loot chest: every opening repeats the animation, the drops and the social award, and the
// first takes it off the minimap's targets; the zone in front of it opens it once for the player.
#include "missions/ChestLoot.h"
#include "platform/anim/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TestWorld.h"
#include "platform/ui/UiElements.h"

namespace miasto::test {
namespace {

// Opens a loot chest by calling OpenChest directly and checks the effects on the panel, the stored
// social level, the animator and the dropped coin. chestScene wires the chest to its texts, drop
// points and feedback player, and its two flags switch the social award and the panel reference.
// The level is kept in the world's store, so it adds up from one opening to the next.
json chestScene(bool setSocial, bool withPanel) {
    json chest = {{"type", "ChestLoot"},
                  {"SetSocial", setSocial},
                  {"SetSocialLevel", 4},
                  {"ChestDropPoint", {{"ref", "drop1"}}},
                  {"ChestDropPoint2", {{"ref", "drop2"}}},
                  {"LootFeedbacks", {{"ref", "loot"}}},
                  {"MyTextYouWin", "Loot!"},
                  {"MyTextAreaWin", "Coins"},
                  {"MissionTitle", {{"ref", "title"}}},
                  {"MissionText", {{"ref", "body"}}}};
    // Just the reference is optional: the "info" object is in the scene either way, so a case
    // without the panel can still check that it stays hidden.
    if (withPanel) chest["MissionInfo"] = {{"ref", "info"}};
    auto text = [](const char* id) { return json{{"id", id}, {"name", id}, {"components", {{{"type", "Text"}}}}}; };
    return {{"name", "Chest"},
            {"objects",
             {{{"id", "sp"},
               {"name", "SP"},
               {"tag", "SocialPass"},
               {"components", {{{"type", "SocialPassLevel"}, {"Poziom", {{"ref", "spText"}}}}}}},
              text("spText"),
              text("title"),
              text("body"),
              {{"id", "info"}, {"name", "Info"}, {"active", false}},
              {{"id", "drop1"}, {"name", "Drop1"}, {"position", {1, 0, 0}}},
              {{"id", "drop2"}, {"name", "Drop2"}, {"position", {2, 0, 0}}},
              {{"id", "loot"},
               {"name", "Loot"},
               {"components",
                {{{"type", "FeedbackPlayer"}},
                 {{"type", "FeedbackInstantiate"}, {"GameObjectToInstantiate", {{"template", "coin"}}}}}}},
              {{"id", "chest"},
               {"name", "Chest"},
               {"tag", "MissionTarget"},
               {"components", {{{"type", "Animator"}}, chest}}}}},
            {"templates", {{{"id", "coin"}, {"name", "Coin"}}}}};
}

TEST(ChestLoot, EveryOpeningAnimatesDropsAndAwardsAgain) {
    TestWorld w(chestScene(true, true));
    w.store().setInt("SocialLevel", 16);
    w.frames(1);
    auto* chest = w.comp<ChestLoot>("chest");
    // Makes sure the tag is found before opening; otherwise the empty result below would prove
    // nothing.
    ASSERT_EQ(w.scene().findAllWithTag("MissionTarget").size(), 1u);
    chest->OpenChest();
    EXPECT_TRUE(w.scene().findAllWithTag("MissionTarget").empty())
        << "an opened chest is no longer a target on the minimap";
    EXPECT_TRUE(w.obj("info")->activeSelf());
    EXPECT_EQ(w.comp<Text>("title")->text, "Loot!");
    // The chest awards 4 levels: 16 + 4 = 20 here, and 24 after the second opening.
    EXPECT_EQ(w.store().getInt("SocialLevel"), 20);
    EXPECT_TRUE(w.engine().games().isUnlocked("achievement_basic_level_agent"));
    EXPECT_EQ(w.comp<Animator>("chest")->parameters.values["OpenChest"], 1.0f);
    GameObject* coin = w.scene().find("Coin");
    ASSERT_NE(coin, nullptr);
    // The coin lands on the first drop point at x 1, not on the second at x 2.
    EXPECT_NEAR(Vec3::distance(coin->transform().position(), {1, 0, 0}), 0.0f, 1e-4f);
    chest->OpenChest();
    EXPECT_EQ(w.store().getInt("SocialLevel"), 24);
    // At 60 frames a second this is just over 3 s, enough for the panel to close by itself.
    w.frames(181);
    EXPECT_FALSE(w.obj("info")->activeSelf());
}

TEST(ChestLoot, WithoutTheAwardOrThePanelTheChestStillOpens) {
    TestWorld w(chestScene(false, false));
    w.frames(1);
    w.comp<ChestLoot>("chest")->OpenChest();
    // With the award off the key is not even created, which a check for a level of 0 could not
    // tell apart.
    EXPECT_FALSE(w.store().hasKey("SocialLevel"));
    EXPECT_FALSE(w.obj("info")->activeSelf());
    EXPECT_EQ(w.comp<Animator>("chest")->parameters.values["OpenChest"], 1.0f);
}

}  // namespace
}  // namespace miasto::test
