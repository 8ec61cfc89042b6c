// AI brains written in scenes: the first state runs from the start, transitions move the brain on
// with enter and exit handling, references inside a copied brain stay inside the copy, and the
// loader refuses states it cannot read.
#include <gtest/gtest.h>

#include "platform/framework/AIActions.h"
#include "platform/framework/AIBrain.h"
#include "platform/framework/AIConditions.h"
#include "platform/framework/CharacterMovement.h"
#include "platform/framework/Health.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/TestWorld.h"

namespace miasto::test {
namespace {

// Scenes are written as JSON, loaded through TestWorld or straight through the loader, stepped a
// given number of frames and then read back through the brain's state name, its target and the
// flags of its actions. The cop built here carries its brain, conditions and actions as components
// of one object, and the states point at them by object id, with a component name where one is
// given. It serves the transition test and the template test, while the refusal and detection
// tests write smaller brains of their own. Frame counts matter throughout, because the brain moves
// on as frames run.
json copObject(const std::string& id, json target) {
    // The chase condition names only the object, though the cop has two conditions. The tests need
    // it to mean the alive check: the time check would be false just after entering and send the
    // brain straight back to Wait.
    json states = json::array({
        {{"Name", "Wait"},
         {"Actions", {{{"ref", id}, {"component", "AIActionDoNothing"}}}},
         {"Transitions",
          {{{"Condition", {{"ref", id}, {"component", "AIConditionTimeInState"}}}, {"IfTrue", "Chase"}}}}},
        {{"Name", "Chase"},
         {"Actions", {{{"ref", id}, {"component", "AIActionMoveTowardsTarget3D"}}}},
         {"Transitions", {{{"Condition", {{"ref", id}}}, {"IfFalse", "Wait"}}}}},
    });
    // Equal lower and upper bounds pin the wait to 0.5 s, so the tests can count frames up to the
    // change of state.
    return {{"id", id},
            {"name", "Cop"},
            {"components",
             json::array({
                 {{"type", "AIConditionTargetIsAlive"}},
                 {{"type", "CharacterMovement"}},
                 {{"type", "AIActionDoNothing"}},
                 {{"type", "AIActionMoveTowardsTarget3D"}},
                 {{"type", "AIConditionTimeInState"}, {"AfterTimeMin", 0.5}, {"AfterTimeMax", 0.5}},
                 {{"type", "AIBrain"}, {"Target", target}, {"States", states}},
             })}};
}

// The position feeds the movement numbers below: 0.5 on x is close enough to be ignored from x =
// 0, and 20 on z is the whole distance to drive. DestroyOnDeath is off so that the object is still
// there after Kill.
json thief() {
    return {{"id", "thief"},
            {"name", "Thief"},
            {"position", {0.5, 0, 20}},
            {"components", json::array({{{"type", "Health"}, {"DestroyOnDeath", false}}})}};
}

TEST(AIBrain, RunsItsFirstStateAndMovesOnWhenATransitionSaysSo) {
    TestWorld w({{"name", "Brain"}, {"objects", json::array({copObject("cop", {{"ref", "thief"}}), thief()})}});
    auto* brain = w.comp<AIBrain>("cop");
    auto* wait = w.comp<AIActionDoNothing>("cop");
    auto* chase = w.comp<AIActionMoveTowardsTarget3D>("cop");
    auto* legs = w.comp<CharacterMovement>("cop");
    w.frames(1);
    EXPECT_EQ(brain->CurrentStateName, "Wait");
    EXPECT_TRUE(wait->ActionInProgress);
    EXPECT_FALSE(chase->ActionInProgress);

    // Frames are 1/60 s here. With the first one this makes 28 frames, about 0.47 s, just short of
    // the 0.5 s wait; the next four make 32, about 0.53 s, just past it.
    w.frames(27);  // 0.45 s
    EXPECT_EQ(brain->CurrentStateName, "Wait");
    w.frames(4);
    EXPECT_EQ(brain->CurrentStateName, "Chase");
    EXPECT_FALSE(wait->ActionInProgress);
    EXPECT_TRUE(chase->ActionInProgress);
    // The state's clock restarts on a transition. Had it run on from the start it would read about
    // 0.53 s.
    EXPECT_LT(brain->TimeInThisState, 0.1f);
    // Movement is read one frame after the change of state, so that the chase action has had a
    // frame of its own to set the stick.
    w.frames(1);
    // 0.5 off on x is inside MinimumDistance: only the z axis is driven, by the whole distance.
    EXPECT_EQ(legs->Input().x, 0.0f);
    // World z goes to the stick's y, and the value is the raw distance, not a direction of length
    // one.
    EXPECT_FLOAT_EQ(legs->Input().y, 20.0f);

    // A dead target turns the alive check false, and IfFalse sends the brain back to Wait within
    // one frame.
    w.comp<Health>("thief")->Kill();
    w.frames(1);
    EXPECT_EQ(brain->CurrentStateName, "Wait");
    EXPECT_EQ(legs->Input().length(), 0.0f);  // leaving the chase lets go of the stick
    // Leaving the chase does not wipe the last place where the target was seen.
    EXPECT_EQ(brain->_lastKnownTargetPosition.z, 20.0f);
}

TEST(AIBrain, ACopyOfATemplateThinksWithItsOwnActions) {
    // The template has no target, so the copies get theirs by hand below. Its references name its
    // own id, copT, and must end up pointing at the copy's components.
    json tmpl = copObject("copT", nullptr);
    TestWorld w({{"name", "Copies"}, {"templates", json::array({tmpl})}, {"objects", json::array({thief()})}});
    GameObject* a = w.scene().instantiate(*w.obj("copT"), Vec3{0, 0, 0}, Quat{});
    GameObject* b = w.scene().instantiate(*w.obj("copT"), Vec3{10, 0, 0}, Quat{});
    for (GameObject* o : {a, b}) o->getComponent<AIBrain>()->Target = w.obj("thief");
    // 40 frames are about 0.67 s, past the 0.5 s wait, so both copies should be chasing by now.
    w.frames(40);
    for (GameObject* o : {a, b}) {
        auto* brain = o->getComponent<AIBrain>();
        ASSERT_EQ(brain->States.size(), 2u);
        // The pointers themselves are compared: a reference still aimed at the template, or at the
        // other copy, would have the right type and yet fail here.
        EXPECT_EQ(brain->States[1].Actions[0].get(), o->getComponent<AIActionMoveTowardsTarget3D>());
        EXPECT_EQ(brain->CurrentStateName, "Chase");
    }
    // The two copies get different input from one thief at x = 0.5. The copy at x = 0 is within
    // the minimum distance and gets 0, the one at x = 10 gets 0.5 - 10 = -9.5.
    EXPECT_FLOAT_EQ(a->getComponent<CharacterMovement>()->Input().x, 0.0f);
    EXPECT_FLOAT_EQ(b->getComponent<CharacterMovement>()->Input().x, -9.5f);
}

TEST(AIBrain, StatesThatCannotBeReadAreRefused) {
    // The loader is called directly in this test, without a TestWorld, so the component types are
    // registered by hand first.
    registerTestedTypes();
    // One fault per state: a key that is not known, a reference to an object with no action, a
    // named component the cop does not have, and a number where a state name belongs. Keep the
    // rest of a new case valid, or it may be refused for another reason.
    const char* bad[] = {
        R"({"Name": "A", "Mood": 1})",
        R"({"Name": "A", "Actions": [{"ref": "plain"}]})",
        R"({"Name": "A", "Actions": [{"ref": "cop", "component": "AIActionMoveTowardsTarget3D"}]})",
        R"({"Name": "A", "Transitions": [{"Condition": {"ref": "cop"}, "IfTrue": 3}]})",
    };
    for (const char* state : bad) {
        // The cop has one action and one condition, so a bare reference to it can be resolved and
        // only the state under test is at fault.
        json doc = {
            {"name", "Bad"},
            {"objects",
             json::array({{{"id", "plain"}},
                          {{"id", "cop"},
                           {"components",
                            json::array({{{"type", "AIActionDoNothing"}},
                                         {{"type", "AIConditionTimeInState"}},
                                         {{"type", "AIBrain"}, {"States", json::array({json::parse(state)})}}})}}})}};
        Time time;
        EXPECT_THROW(loadSceneJson(doc, "bad.json", Services{}, &time), SceneLoadError) << state;
    }
}

TEST(AIBrain, DetectionNeedsAClearLineOfSightAndSetsTheTarget) {
    json box = {{"type", "BoxCollider"}, {"size", {1, 1, 1}}};
    // Layer 9 is looked for and layer 11 blocks the view; the objects below are put on these
    // layers to match.
    json detect = {
        {"type", "AIConditionDetectTargetRadius3D"}, {"Radius", 8}, {"TargetLayerMask", {9}}, {"ObstacleMask", {11}}};
    json brain = {{"type", "AIBrain"},
                  {"States",
                   {{{"Name", "Look"}, {"Transitions", {{{"Condition", {{"ref", "cop"}}}, {"IfTrue", "Seen"}}}}},
                    {{"Name", "Seen"}}}}};
    // The thief, 5 away, is inside the radius of 8 and the wall stands halfway on the line to it.
    // The far box at 12 is on the target layer too, but out of reach, so it must not become the
    // target.
    TestWorld w({{"name", "Sight"},
                 {"objects",
                  json::array({{{"id", "cop"}, {"components", json::array({detect, brain})}},
                               {{"id", "thief"}, {"layer", 9}, {"position", {5, 0, 0}}, {"components", {box}}},
                               {{"id", "far"}, {"layer", 9}, {"position", {0, 0, 12}}, {"components", {box}}},
                               {{"id", "wall"}, {"layer", 11}, {"position", {2.5, 0, 0}}, {"components", {box}}}})}});
    auto* b = w.comp<AIBrain>("cop");
    w.frames(5);
    EXPECT_EQ(b->CurrentStateName, "Look");
    EXPECT_EQ(b->Target.get(), nullptr);
    // The wall moves 30 along z, off the line between cop and thief. Nothing else changes, so the
    // new result comes from the open view alone.
    w.obj("wall")->transform().setPosition({2.5f, 0, 30});
    w.frames(5);
    EXPECT_EQ(b->CurrentStateName, "Seen");
    EXPECT_EQ(b->Target.get(), w.obj("thief"));
}

// Detection by tag asks only the tagged things' colliders, a list it keeps between frames: every
// way of changing what belongs to a tagged thing must show at once.
TEST(AIBrain, DetectionByTagSeesTheTaggedThingsAsTheyChange) {
    json box = {{"type", "BoxCollider"}, {"size", {1, 1, 1}}};
    // With obstacles off and the default layer as target, the tag is what tells the player from
    // the two crates in reach.
    json detect = {{"type", "AIConditionDetectTargetRadius3D"},
                   {"Radius", 8},
                   {"TargetTag", "Player"},
                   {"ObstacleDetection", false},
                   {"TargetLayerMask", {0}}};
    // The transition names no state to go to, so the brain stays in Look. It is here because the
    // condition writes the target it finds into the brain.
    json brain = {{"type", "AIBrain"},
                  {"States", {{{"Name", "Look"}, {"Transitions", {{{"Condition", {{"ref", "cop"}}}}}}}}}};
    // The player is 20 away and has no collider, while both boxes are within 8 but carry no tag.
    // Nothing may be found at first.
    TestWorld w({{"name", "Tagged"},
                 {"objects",
                  json::array({{{"id", "cop"}, {"components", json::array({detect, brain})}},
                               {{"id", "player"}, {"tag", "Player"}, {"position", {20, 0, 0}}},
                               {{"id", "crate"}, {"position", {3, 0, 0}}, {"components", {box}}},
                               {{"id", "other"}, {"position", {0, 0, 4}}, {"components", {box}}}})}});
    auto* d = w.comp<AIConditionDetectTargetRadius3D>("cop");
    auto* b = w.comp<AIBrain>("cop");
    GameObject* player = w.obj("player");
    w.frames(2);
    EXPECT_FALSE(d->Check()) << "the player has no collider near";

    // A part moved under the player is the player's.
    w.obj("crate")->setParent(player, true);
    // The crate kept its world place, 3 from the cop, when it changed parent. Its collider now
    // counts for the player, and the target is the tagged player, not the crate.
    EXPECT_TRUE(d->Check());
    EXPECT_EQ(b->Target.get(), player);
    // A part destroyed is gone at once, before the end of the frame tears it down.
    w.scene().destroy(w.obj("crate")->getComponent<BoxCollider>());
    EXPECT_FALSE(d->Check());
    // Running the frame finishes the destruction; the answer must be the same before and after it.
    w.frames(1);
    EXPECT_FALSE(d->Check());

    // A part added under the player, then the player switched off and on.
    GameObject* shield = w.scene().createObject("Shield", player);
    // This is a world position: one unit from the cop. As an offset from the player at x = 20 it
    // would be 19, out of reach.
    shield->transform().setPosition({-1, 0, 0});
    shield->addComponent<BoxCollider>();
    w.frames(1);
    EXPECT_TRUE(d->Check());
    // Switching off the parent must hide the shield's collider without a frame in between, and
    // switching it on must bring it back.
    player->setActive(false);
    EXPECT_FALSE(d->Check());
    player->setActive(true);
    EXPECT_TRUE(d->Check());
    w.scene().destroy(shield);
    w.frames(1);
    EXPECT_FALSE(d->Check());

    // Another object tagged later counts; untagged again, it no longer does.
    GameObject* other = w.obj("other");
    // This box is 4 away and has had its collider from the start, so only the change of tag can
    // make it appear.
    other->setTag("Player");
    EXPECT_TRUE(d->Check());
    EXPECT_EQ(b->Target.get(), other);
    other->setTag("Untagged");
    EXPECT_FALSE(d->Check());
}

}  // namespace
}  // namespace miasto::test
