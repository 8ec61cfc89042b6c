// AI characters under control: switched on and off by the player's activation volume, brought back
// after a death or at a checkpoint respawn, steered straight at or away from their target, and the
// smoothed follower that carries the activation volume.
#include <gtest/gtest.h>

#include "ai/AIActionMoveAwayTarget3D.h"
#include "ai/AIActionMoveTowardsTarget3DCar.h"
#include "ai/AIActivator.h"
#include "ai/AIFollowTarget.h"
#include "ai/AutoRespawnAI.h"
#include "platform/framework/AIBrain.h"
#include "platform/framework/CharacterMovement.h"
#include "platform/framework/CheckPoint.h"
#include "platform/framework/Health.h"
#include "platform/scene/Collider.h"
#include "platform/scene/TestWorld.h"

namespace miasto::test {
namespace {

// Seconds per frame, so 50 frames make one second of game time.
constexpr float kStep = 0.02f;

// Places the NPC, a zone that watches over it and, 30 units off, the tagged volume that sets the
// zone off. The NPC's components come from the caller, so one layout serves with and without
// Health. The volume's body is kinematic and free of gravity, so it stays where a test puts it.
json activatorScene(json postacComponents) {
    return {{"name", "Activation"},
            {"objects",
             json::array({
                 {{"id", "npc"}, {"position", {0, 0, 40}}, {"components", postacComponents}},
                 {{"id", "zone"},
                  {"components",
                   json::array({{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {6, 4, 6}}},
                                {{"type", "AIActivator"}, {"Postac", {{"ref", "npc"}}}}})}},
                 {{"id", "volume"},
                  {"tag", "Activator"},
                  {"position", {0, 0, 30}},
                  {"components",
                   json::array({{{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
                                {{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {4, 4, 4}}}})}},
             })}};
}

TEST(AIActivator, OffAfterTwoSecondsThenOnOnlyWhileTheVolumeIsNear) {
    TestWorld w(activatorScene(json::array()));
    GameObject* npc = w.obj("npc");
    w.frames(95, kStep);  // 1.9 s
    EXPECT_TRUE(npc->activeSelf());
    // Now 105 frames, or 2.1 s: just past the two-second mark that the check above stopped short
    // of.
    w.frames(10, kStep);
    EXPECT_FALSE(npc->activeSelf());
    // The boxes reach 3 and 2 units from their centres, so on one axis they overlap when less than
    // 5 apart: 1 is inside, 30 is well outside.
    w.obj("volume")->transform().setPosition({1, 0, 0});
    w.frames(3, kStep);
    EXPECT_TRUE(npc->activeSelf());  // no health: always let in
    w.obj("volume")->transform().setPosition({0, 0, 30});
    w.frames(3, kStep);
    EXPECT_FALSE(npc->activeSelf());
}

TEST(AIActivator, ACharacterDeadForGoodStaysOffAndAGoneOneIsWarnedOfOnce) {
    // DestroyOnDeath is off so that the dead NPC still exists and its active flag can be read.
    TestWorld w(activatorScene(json::array({{{"type", "Health"}, {"JednoZycie", true}, {"DestroyOnDeath", false}}})));
    w.frames(110, kStep);
    w.obj("volume")->transform().setPosition({1, 0, 0});
    w.frames(3, kStep);
    EXPECT_TRUE(w.obj("npc")->activeSelf());
    // Killed while the volume is still in the zone, so nearness alone must not switch it back on.
    w.comp<Health>("npc")->Kill();
    w.frames(3, kStep);
    EXPECT_FALSE(w.obj("npc")->activeSelf());

    // For the next 25 frames the zone's character is gone, first with the volume inside and then
    // with it away; the warning must still come just once.
    w.scene().destroy(w.obj("npc"));
    w.frames(20, kStep);
    w.obj("volume")->transform().setPosition({0, 0, 30});
    w.frames(5, kStep);
    int warnings = 0;
    // The comparison adds 1 for each captured line that names AIActivator and 0 for the others.
    for (const LogLine& l : logging::captured()) warnings += l.text.find("AIActivator") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(errorCount(), 0);
}

// The duration picks the case: above 0 for a timed revival, 0 for none. Results show up in three
// places: the counter's health falls from 5 to 0 when OnRevive runs, a "Ghost" object appears when
// the drop feedback plays, and the NPC's start at x = 3 shows whether it was put back.
json respawnScene(float duration) {
    json ai = {{"type", "AutoRespawnAI"},
               {"AutoRespawnDuration", duration},
               {"RepositionToInitOnPlayerRespawn", true},
               {"RespawnDropFeedbacks", {{"ref", "drop"}}},
               {"DropPlace", {{"ref", "dropPlace"}}},
               {"OnRevive", {{{"ref", "counter"}, {"component", "Health"}, {"op", "Kill"}}}}};
    return {
        {"name", "Respawn"},
        {"templates", json::array({{{"id", "ghost"}, {"name", "Ghost"}}})},
        {"objects",
         json::array({
             {{"id", "npc"},
              {"position", {3, 0, 0}},
              {"components",
               json::array({{{"type", "BoxCollider"}}, {{"type", "Health"}, {"DestroyOnDeath", false}}, ai})}},
             // Its Kill stands for whatever OnRevive calls: a count of the calls.
             {{"id", "counter"},
              {"components", json::array({{{"type", "Health"}, {"DestroyOnDeath", false}, {"InitialHealth", 5}}})}},
             {{"id", "dropPlace"}, {"position", {9, 0, 9}}},
             {{"id", "drop"},
              {"components", json::array({{{"type", "FeedbackPlayer"}}})},
              {"children",
               json::array({{{"id", "dropFx"},
                             {"components",
                              json::array({{{"type", "FeedbackInstantiate"},
                                            {"GameObjectToInstantiate", {{"template", "ghost"}}}}})}}})}},
             {{"id", "checkpoint"}, {"position", {0, 0, 0}}, {"components", json::array({{{"type", "CheckPoint"}}})}},
             {{"id", "PlayerA"}, {"name", "PlayerA"}, {"position", {50, 0, 0}}},
         })}};
}

// Finds drops by the template's name. A count of 0 before a drop relies on the template itself
// staying out of the scene's object list.
int ghosts(TestWorld& w) {
    int n = 0;
    for (GameObject* o : w.scene().objects()) n += o->name() == "Ghost";
    return n;
}

TEST(AutoRespawnAI, WithADelayItsPartsGoQuietAndComeBackThenOnReviveIsCalled) {
    TestWorld w(respawnScene(3));
    auto* ai = w.comp<AutoRespawnAI>("npc");
    auto* box = w.obj("npc")->getComponent<Collider>();
    w.frames(5, kStep);
    ai->Kill();
    EXPECT_FALSE(box->enabled());
    EXPECT_FALSE(w.comp<Health>("npc")->enabled());
    // The respawner is spared when the other parts are disabled, as it still has the delay to
    // time.
    EXPECT_TRUE(ai->enabled());
    w.frames(140, kStep);  // 2.8 s
    EXPECT_FALSE(box->enabled());
    // That makes 155 frames since the kill, or 3.1 s, past the 3 s delay.
    w.frames(15, kStep);
    EXPECT_TRUE(box->enabled());
    EXPECT_FALSE(ai->_reviving);
    EXPECT_EQ(w.comp<Health>("counter")->CurrentHealth, 0);  // OnRevive ran
    // The NPC itself came back, so no replacement may have been dropped.
    EXPECT_EQ(ghosts(w), 0);
}

TEST(AutoRespawnAI, WithoutADelayKillSwitchesItOffAndACheckpointRespawnDropsAReplacement) {
    TestWorld w(respawnScene(0));
    w.frames(5, kStep);
    // Moved off its start, so that x = 3 further down proves a reset and not just that it never
    // moved.
    w.obj("npc")->transform().setPosition({7, 0, 7});
    w.comp<AutoRespawnAI>("npc")->Kill();
    EXPECT_FALSE(w.obj("npc")->activeSelf());
    // Four seconds, longer than the delay used in the timed test.
    w.frames(200, kStep);
    EXPECT_EQ(ghosts(w), 0);  // no timed revival of a switched-off object

    w.comp<CheckPoint>("checkpoint")->RespawnPlayerHere();  // reaches the switched-off one too
    EXPECT_EQ(ghosts(w), 1);
    // The dropped ghost takes its place, so the NPC is put back at its start but stays off.
    EXPECT_FALSE(w.obj("npc")->activeSelf());
    EXPECT_EQ(w.obj("npc")->transform().position().x, 3.0f);  // back at its start
    // The player stood at x = 50, so 0 shows that the same call moved it to the checkpoint.
    EXPECT_EQ(w.obj("PlayerA")->transform().position().x, 0.0f);
    EXPECT_EQ(w.comp<Health>("counter")->CurrentHealth, 0);
}

TEST(AutoRespawnAI, ReviveIsCallableFromAScriptOnASwitchedOffObject) {
    TestWorld w(respawnScene(0));
    // Switched off directly and not through Kill, so the ghost can only come from the scripted
    // Revive.
    w.obj("npc")->setActive(false);
    Script script = Script::fromJson(
        {{"steps",
          json::array({{{"at", 0.1}, {"call", {{"ref", "npc"}, {"component", "AutoRespawnAI"}, {"op", "Revive"}}}},
                       {{"at", 0.2}, {"quit", true}}})}},
        "revive.json");
    w.run(script);
    EXPECT_EQ(ghosts(w), 1);
}

// Builds a chaser with the action named by type. Its brain has two states: Go, which runs the
// action, and Rest, which has none and so shows what leaving the action does. The chaser has no
// position of its own, so the target's x and z serve as the offsets the tests expect.
json driver(const std::string& type, Vec3 target) {
    return {
        {"name", "Drive"},
        {"objects",
         json::array({
             {{"id", "PlayerA"}, {"name", "PlayerA"}, {"tag", "Player"}},
             {{"id", "target"}, {"position", {target.x, target.y, target.z}}},
             {{"id", "cop"},
              {"components",
               json::array({{{"type", "CharacterMovement"}},
                            {{"type", type}},
                            {{"type", "AIBrain"},
                             {"Target", {{"ref", "target"}}},
                             {"States", {{{"Name", "Go"}, {"Actions", {{{"ref", "cop"}}}}}, {{"Name", "Rest"}}}}}})}},
         })}};
}

TEST(DrivingActions, TheChaseSteersOnlyWhileThePlayerDrivesAndKeepsItsInputMeanwhile) {
    TestWorld w(driver("AIActionMoveTowardsTarget3DCar", {0.5f, 0, 20}));
    auto* legs = w.comp<CharacterMovement>("cop");
    w.frames(3);
    EXPECT_EQ(legs->Input().length(), 0.0f);  // on foot: not steered
    // Driving is told by tags alone: the walking figure gives up "Player" and the car takes it.
    w.obj("PlayerA")->setTag("PlayerHuman");
    GameObject* car = w.scene().createObject("Car");
    car->setTag("Player");
    w.frames(1);
    // The target is 0.5 off in x, close enough to count as 0, and 20 off in z, which arrives
    // unscaled as the input's y.
    EXPECT_EQ(legs->Input().x, 0.0f);
    EXPECT_EQ(legs->Input().y, 20.0f);
    // Steering afresh from here would give a y of about 3, so a y still at 20 proves that no
    // steering took place.
    w.obj("target")->transform().setPosition({-8, 0, 3});
    w.obj("PlayerA")->setTag("Player");
    car->setTag("PlayerCar");
    w.frames(3);
    EXPECT_EQ(legs->Input().y, 20.0f);  // out of the car: the last input stays
    w.scene().destroy(w.obj("PlayerA"));
    w.frames(3);  // nobody tagged "Player": still the last input, one warning
    EXPECT_EQ(legs->Input().y, 20.0f);
    EXPECT_EQ(errorCount(), 0);
    // Leaving the state clears the input that outlasted both the exit from the car and the loss of
    // the player.
    w.comp<AIBrain>("cop")->TransitionToState("Rest");
    EXPECT_EQ(legs->Input().length(), 0.0f);
}

TEST(DrivingActions, MovingAwayZeroesAnAxisTheTargetIsCloseOn) {
    TestWorld w(driver("AIActionMoveAwayTarget3D", {0.5f, 0, 20}));
    auto* legs = w.comp<CharacterMovement>("cop");
    w.frames(1);
    EXPECT_EQ(legs->Input().x, 0.0f);
    EXPECT_EQ(legs->Input().y, -20.0f);
    // The axes swap roles: -6 in x is turned round to 6, while 0.2 in z is now the close one and
    // gives 0.
    w.obj("target")->transform().setPosition({-6, 0, 0.2f});
    w.frames(1);
    EXPECT_EQ(legs->Input().x, 6.0f);
    EXPECT_EQ(legs->Input().y, 0.0f);
}

TEST(AIFollowTarget, StartsFromTheOriginAndClosesATenthOfTheGapEachStep) {
    TestWorld w(
        {{"name", "Follow"},
         {"objects",
          json::array({{{"id", "player"}, {"tag", "Player"}, {"position", {100, 0, 0}}, {"rotation", {0, 90, 0}}},
                       {{"id", "f"},
                        {"position", {50, 0, 0}},
                        {"components",
                         json::array({{{"type", "AIFollowTarget"},
                                       {"_followOffset", {0, 0, 10}},
                                       {"ActivateRotationForActivator", true}}})}}})}});
    // The object is placed at x = 50 while its smoothed position starts at 0, which lets the first
    // step tell the two apart.
    auto* f = w.comp<AIFollowTarget>("f");
    w.frames(1, kStep);             // one physics step
    // The gap is measured from the placed object but added to the smoothed value, hence 5 and not
    // 10 or 55.
    EXPECT_NEAR(f->posx, 5, 1e-3);  // 0 + 0.1 * (100 - 50)
    EXPECT_NEAR(w.obj("f")->transform().position().x, 5, 1e-3);
    // Rotation is not smoothed: the player's full 90 degrees arrive in the first step.
    EXPECT_NEAR(w.obj("f")->transform().eulerAngles().y, 90, 1e-2);
    w.frames(1, kStep);
    // The object now sits at the smoothed position, so both terms use 5.
    EXPECT_NEAR(f->posx, 14.5, 1e-3);  // 5 + 0.1 * (100 - 5)
    // The offset stays along world z despite the player's quarter turn, so the goal is z = 10; the
    // first step covered 1 of it.
    EXPECT_NEAR(f->posz, 1.9, 1e-3);   // 1 + 0.1 * (10 - 1)
    w.scene().destroy(w.obj("player"));
    w.frames(3, kStep);  // nothing to follow: it stays
    EXPECT_NEAR(f->posx, 14.5, 1e-3);
    EXPECT_EQ(errorCount(), 0);
}

}  // namespace
}  // namespace miasto::test
