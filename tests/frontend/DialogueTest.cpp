// Talking to NPCs: the action input in an NPC's volume begins and advances its conversation and
// holds the player still until it ends; the quest board opens the quest log; a random opening
// line; the smallest panel.
#include "frontend/DialoguePlayerTop.h"
#include "frontend/DialogueUiManager.h"
#include "platform/engine/Dump.h"
#include "platform/framework/CharacterMovement.h"
#include "platform/framework/InputManager.h"
#include "platform/framework/dialogue/QuestLog.h"
#include "platform/scene/TestWorld.h"
#include "platform/ui/ImmediateGui.h"

namespace miasto::test {
namespace {

// Each test drives the fixture scene through the real input path: standAt places the player, press
// taps the action button, and the accessors read the resulting state.
class Talk : public ::testing::Test {
protected:
    void SetUp() override { w.loadFile(fixture("frontend/Talk.json")); }
    // The frames after the move let the player's component notice that it entered or left a volume
    // before the test goes on.
    void standAt(Vec3 p, float heading) {
        w.obj("player")->transform().setPosition(p);
        w.obj("player")->transform().setEulerAngles({0, heading, 0});
        w.frames(3);
    }
    // A tap counts as one press, so one call moves a conversation by one step at most.
    void press() {
        w.engine().input().tapButton("Auto");
        w.frames(2);
    }
    DialoguePlayerTop& top() { return *w.comp<DialoguePlayerTop>("player"); }
    DialogueUiManager& ui() { return *w.comp<DialogueUiManager>("uiCamera"); }
    bool frozen() { return w.comp<CharacterMovement>("player")->MovementForbidden; }
    TestWorld w;
};

// Five presses make up the whole talk: the opening line, the second line, the player's choice, the
// answer and the end. blokada is set while it runs and blokadagadania once it is over.
TEST_F(Talk, InTheVolumeTheConversationBeginsFreezesAdvancesAndEndsWithThePlayerFree) {
    standAt({-2, 0, 0}, 270);  // in the volume, facing away
    EXPECT_EQ(top().inTrigger.get(), w.comp<DialogueAssignment>("npc"));
    press();
    EXPECT_TRUE(ui().open);
    EXPECT_EQ(ui().shownSpeaker, "Pan Zenek");
    EXPECT_EQ(ui().shownText, "Hej, agencie.");
    EXPECT_TRUE(frozen());
    EXPECT_TRUE(top().blokada);
    press();
    EXPECT_EQ(ui().shownText, "Miasto nie spi.");
    press();  // the player's choice, the first one highlighted
    EXPECT_EQ(ui().shownSpeaker, "Ty");
    EXPECT_THAT(ui().shownText, ::testing::HasSubstr("> Co slychac?"));
    press();
    EXPECT_EQ(ui().shownText, "Lampy znow mrugaja.");
    EXPECT_TRUE(frozen());
    press();  // past the end node
    EXPECT_FALSE(ui().open);
    EXPECT_FALSE(frozen());
    EXPECT_TRUE(top().blokadagadania);

    // Still in the volume, facing away: nothing starts.
    press();
    // The volume does not start a second talk while blokadagadania is set, and at heading 270 the
    // player looks away from the NPC, so the facing path finds nothing either.
    EXPECT_FALSE(ui().open);
    // Facing the NPC within 2 units talks again, without freezing.
    standAt({-1.5f, 0, 0}, 90);
    // This talk starts by facing the NPC, although blokadagadania has not been cleared by leaving
    // the volume. That path does not forbid movement.
    press();
    EXPECT_TRUE(ui().open);
    EXPECT_FALSE(frozen());
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(Talk, LeavingTheVolumeClearsTheTargetAndBothLatches) {
    standAt({-2, 0, 0}, 270);
    press();
    // After the opening press, four of these finish the conversation and the fifth shows that the
    // latch holds.
    for (int i = 0; i < 5; ++i) press();
    ASSERT_TRUE(top().blokadagadania);
    // At x = -10 the player is outside the volume; leaving it resets both latches, so coming back
    // allows a fresh, freezing talk.
    standAt({-10, 0, 0}, 270);
    EXPECT_FALSE(top().inTrigger);
    EXPECT_FALSE(top().blokada);
    EXPECT_FALSE(top().blokadagadania);
    standAt({-2, 0, 0}, 270);
    press();
    EXPECT_TRUE(ui().open);
    EXPECT_TRUE(frozen());
}

// A held on-screen button keeps its value from frame to frame, so the talk moves one step per
// frame. After the release, three more frames must leave the text alone.
TEST_F(Talk, HoldingTheOnScreenButtonAdvancesEveryFrameAndOnlyPlayerAReacts) {
    standAt({-2, 0, 0}, 270);
    auto& im = *w.comp<InputManager>("uiCamera");
    im.WejdzAuto();  // held: wsiada stays 1
    w.frames(1);
    EXPECT_EQ(ui().shownText, "Hej, agencie.");
    w.frames(1);
    EXPECT_EQ(ui().shownText, "Miasto nie spi.");
    im.OdcisnijWejdzAuto();
    w.frames(3);
    EXPECT_EQ(ui().shownText, "Miasto nie spi.");

    // The open talk is ended first, and the player walks out and in again under the new name, so
    // that old latches or an old target cannot decide the result.
    ui().EndConversation();
    w.obj("player")->setName("PlayerB");
    standAt({-10, 0, 0}, 270);
    standAt({-2, 0, 0}, 270);
    press();
    EXPECT_FALSE(ui().open);
}

TEST_F(Talk, TheQuestBoardOpensTheQuestLogInsteadOfAConversation) {
    standAt({18.5f, 0, 0}, 90);
    press();
    EXPECT_TRUE(w.comp<QuestLog>("uiCamera")->open);
    EXPECT_FALSE(ui().open);
    EXPECT_FALSE(frozen()) << "the ray path freezes nothing";
}

TEST_F(Talk, TheCylinderGuyOpensWithOneOfItsLinesAndTellsTheQuestLog) {
    standAt({0, 0, 18.5f}, 0);
    press();
    const std::set<std::string> lines = {"Widziales wieze z dzialkami?", "Noca lepiej nie wychodzic.",
                                         "Szukam kogos do roboty."};
    // The line is picked at random, so the test accepts any of the three and does not depend on
    // the seed.
    EXPECT_EQ(lines.count(ui().shownText), 1u) << ui().shownText;
    // The quest log receives the index of the picked line, 0 to 2 for three lines; a negative
    // value would mean that nothing was reported.
    int reported = w.comp<QuestLog>("uiCamera")->reported;
    ASSERT_GE(reported, 0);
    ASSERT_LT(reported, 3);
    // The dump shows the conversation as it stands now, the changed line included.
    json guy;
    for (const json& o : dumpObjects(w.scene()))
        if (o["id"] == "guy") guy = o;
    // Index 2 is the position of the component that holds the conversation in the fixture's "guy",
    // so reordering its components there breaks this lookup.
    json conversation = guy["components"][2]["fields"]["conversation"];
    EXPECT_EQ(conversation["name"], "opening");
    EXPECT_EQ(conversation["nodes"][0]["comments"][0], ui().shownText);
    press();
    press();
    EXPECT_FALSE(ui().open);
    EXPECT_EQ(errorCount(), 0);
}

// The scene has no player: Interact is called directly. The only node is also the end node, so the
// first call shows its line and the second closes the panel. The ModifyText action has no lines to
// choose from and must leave the text as it is.
TEST(Dialogue, ACylinderGuyWithoutExtraVariablesKeepsItsLineAndTheConversationEnds) {
    TestWorld w(json{{"name", "Plain"},
                     {"objects",
                      {{{"id", "ui"}, {"components", {{{"type", "DialogueUi"}}}}},
                       {{"id", "npc"},
                        {"components",
                         {{{"type", "CylinderGuy"}},
                          {{"type", "DialogueAssignment"},
                           {"conversation",
                            {{"nodes",
                              {{{"comments", {"Dzien dobry."}},
                                {"end", true},
                                {"actions", {{{"component", "CylinderGuy"}, {"op", "ModifyText"}}}}}}}}}}}}}}}});
    w.frames(1);
    auto& ui = *w.comp<DialogueUi>("ui");
    auto& a = *w.comp<DialogueAssignment>("npc");
    ui.Interact(a);
    EXPECT_EQ(ui.shownText, "Dzien dobry.");
    ui.Interact(a);
    EXPECT_FALSE(ui.open);
    EXPECT_FALSE(ui.dialogue->active());
    EXPECT_EQ(errorCount(), 0);
}

TEST(Dialogue, ABrokenConversationIsASceneErrorAndAMissingFileIsLogged) {
    TestWorld w;
    // Returns the message of the exception that loading threw, or an empty string when the scene
    // loaded.
    auto load = [&](json conversation) {
        try {
            w.load({{"name", "Bad"},
                    {"objects",
                     {{{"id", "npc"},
                       {"components", {{{"type", "DialogueAssignment"}, {"conversation", conversation}}}}}}}});
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    // The only node has index 0, so choice 5 leads to no node.
    EXPECT_THAT(load({{"nodes", {{{"comments", {"a"}}, {"choices", {5}}}}}}), ::testing::HasSubstr("conversation"));
    EXPECT_THAT(load({{"nodes", {{{"comments", "a"}}}}}), ::testing::HasSubstr("comments"));
    // A conversation given as a string names a file. A file that cannot be read does not stop the
    // scene from loading; it only logs an error.
    EXPECT_EQ(load("nowhere"), "");
    EXPECT_TRUE(logged("dialogue/nowhere.json cannot be read", LogLevel::Error));
    // A name that contains a path is refused and logged, which keeps lookups inside the dialogue
    // folder.
    EXPECT_EQ(load("../secret"), "");
    EXPECT_TRUE(logged("not a plain name", LogLevel::Error));
}

// A node without choices leads to the next one, and choices hold node indexes counted from 0:
// "Tak" goes to node 2 and "Nie" to node 3.
TEST(Dialogue, TheSmallestPanelStartsAdvancesAndEndsAtTheEndNode) {
    TestWorld w(json{{"name", "Mini"},
                     {"objects",
                      {{{"id", "npc"},
                        {"components",
                         {{{"type", "minUIExample"}},
                          {{"type", "DialogueAssignment"},
                           {"conversation",
                            {{"nodes",
                              {{{"comments", {"Czesc."}}},
                               {{"npc", false}, {"comments", {"Tak", "Nie"}}, {"choices", {2, 3}}},
                               {{"comments", {"Swietnie."}}},
                               {{"comments", {"Szkoda."}}, {"end", true}}}}}}}}}}}}});
    auto& input = w.engine().input();
    // A click needs a frame with the pointer down and then a release, since the panel reads the
    // pointer while it draws.
    auto click = [&](Vec2 at) {
        input.setPointer(at, true);
        w.frames(1);
        input.setPointer(at, false);
        w.frames(2);  // the pass that sees the click still drew the old state
    };
    // Collects the texts in the order they were drawn, which is why the checks can use
    // ElementsAre.
    auto texts = [&] {
        std::vector<std::string> out;
        for (const GuiItem& i : ImmediateGui::of(w.scene())->items()) out.push_back(i.text);
        return out;
    };
    w.frames(1);
    EXPECT_THAT(texts(), ::testing::ElementsAre("Start Convo"));
    click({40, 30});
    EXPECT_THAT(texts(), ::testing::ElementsAre("Czesc.", ">"));
    click({40, 100});
    EXPECT_THAT(texts(), ::testing::ElementsAre("Tak", "Nie"));
    // The second choice lies 44 below the first. Node 3 ends the talk on arrival, so "Szkoda." is
    // not shown and the start button is back.
    click({40, 30 + 44});  // "Nie" leads to the end node, which ends at once
    EXPECT_THAT(texts(), ::testing::ElementsAre("Start Convo"));
    w.obj("npc")->setActive(false);
    EXPECT_EQ(errorCount(), 0);
}

}  // namespace
}  // namespace miasto::test
