// An AI character's crouch: when a crouch call takes, crawling while it moves, and standing up only
// where there is room.
#include <gtest/gtest.h>

#include "ai/CharacterAiCrouch.h"
#include "platform/framework/Character.h"
#include "platform/framework/CharacterMovement.h"
#include "platform/physics/CharacterController.h"
#include "platform/scene/TestWorld.h"

namespace miasto::test {
namespace {

// Stands one AI character on a floor under a movable ceiling and checks how crouching changes its
// movement state, speed and collider. The caller passes the crouch component's settings, and the
// type is added here. Tests let the character settle, call the crouch methods directly, then run
// frames so that the state can follow the movement input. The ceiling starts 30 units up, out of
// the way, until a test lowers it.
json crouchScene(json crouch, float startHeight = 0) {
    crouch["type"] = "CharacterAiCrouch";
    return {{"name", "Crouch"},
            {"objects",
             json::array({
                 {{"id", "floor"},
                  {"position", {0, -0.5, 0}},
                  {"scale", {40, 1, 40}},
                  {"components", json::array({{{"type", "BoxCollider"}}})}},
                 {{"id", "ceiling"},
                  {"position", {0, 30, 0}},
                  {"scale", {6, 0.2, 6}},
                  {"components", json::array({{{"type", "BoxCollider"}}})}},
                 {{"id", "npc"},
                  {"position", {0, startHeight, 0}},
                  {"components",
                   json::array({
                       {{"type", "Character"}, {"CharacterType", "AI"}},
                       {{"type", "CharacterController"}, {"height", 1.8}, {"radius", 0.4}, {"center", {0, 0.9, 0}}},
                       {{"type", "TopDownController3D"}, {"Gravity", 30}},
                       {{"type", "CharacterMovement"}, {"WalkSpeed", 5}, {"Acceleration", 0}},
                       crouch,
                   })}},
             })}};
}

// Owns the world and keeps pointers to the character's components; they point into that world, so
// they are good only as long as it lives.
struct Crouchy {
    TestWorld w;
    CharacterAiCrouch* c;
    Character* ch;
    CharacterMovement* m;
    CharacterController* cc;
    explicit Crouchy(json crouch = json::object(), float startHeight = 0) : w(crouchScene(crouch, startHeight)) {
        c = w.comp<CharacterAiCrouch>("npc");
        ch = w.comp<Character>("npc");
        m = w.comp<CharacterMovement>("npc");
        cc = w.comp<CharacterController>("npc");
    }
};

TEST(AICrouch, ACrouchTakesOnlyOnTheGroundInANormalStateWhilePermitted) {
    const char* cases[] = {"airborne", "dead", "frozen", "forbidden"};
    for (const char* what : cases) {
        // From 5 units up under gravity 30 the fall takes over half a second, so after one frame
        // the character is still in the air. The other cases get ten frames to settle on the
        // floor.
        Crouchy t(json::object(), std::string(what) == "airborne" ? 5.0f : 0.0f);
        t.w.frames(std::string(what) == "airborne" ? 1 : 10);
        if (std::string(what) == "dead") t.ch->ConditionState = CharacterStates::Dead;
        if (std::string(what) == "frozen") t.ch->Freeze();
        if (std::string(what) == "forbidden") t.c->AbilityPermitted = false;
        t.c->Crouch();
        EXPECT_NE(t.ch->MovementState, MovementStates::Crouching) << what;
        EXPECT_EQ(t.m->MovementSpeed, 5.0f) << what;
    }
}

TEST(AICrouch, CrouchesThenCrawlsWhileMovingAtTheCrawlSpeed) {
    Crouchy t(json{{"ResizeColliderWhenCrouched", true}, {"CrouchedColliderHeight", 1.0}});
    t.w.frames(10);
    t.c->Crouch();
    EXPECT_EQ(t.ch->MovementState, MovementStates::Crouching);
    // The crawl speed applies as soon as it crouches, before any movement; the scene does not set
    // it, so 4 is the component's own value.
    EXPECT_EQ(t.m->MovementSpeed, 4.0f);
    EXPECT_FLOAT_EQ(t.cc->height, 1.0f);
    // The centre drops by half the lost height: 0.9 - (1.8 - 1.0) / 2 = 0.5, which keeps the
    // bottom at 0.
    EXPECT_FLOAT_EQ(t.cc->center.y, 0.5f);  // the feet stay where they were
    t.m->SetMovement({1, 0});
    t.w.frames(3);
    EXPECT_EQ(t.ch->MovementState, MovementStates::Crawling);
    // A speed unlike both 4 and 5, so the check below shows that a second call sets it even while
    // crawling.
    t.m->MovementSpeed = 1;
    t.c->Crouch();  // again: the crawl speed again
    EXPECT_EQ(t.m->MovementSpeed, 4.0f);
    t.m->SetMovement({});
    t.w.frames(3);
    EXPECT_EQ(t.ch->MovementState, MovementStates::Crouching);
}

TEST(AICrouch, WithoutCrawlingItCrouchesAtSpeedZeroAndStaysCrouching) {
    Crouchy t(json{{"CrawlAuthorized", false}});
    t.w.frames(10);
    t.c->Crouch();
    EXPECT_EQ(t.m->MovementSpeed, 0.0f);
    t.m->SetMovement({1, 0});
    t.w.frames(5);
    EXPECT_EQ(t.ch->MovementState, MovementStates::Crouching);
}

TEST(AICrouch, UnderALowCeilingItStaysDownAndStandsUpOnceThereIsRoom) {
    Crouchy t(json{{"ResizeColliderWhenCrouched", true}, {"CrouchedColliderHeight", 1.0}});
    t.w.frames(10);
    t.c->Crouch();
    // The slab is 0.2 thick, so its underside is at 1.3: above the crouched height of 1.0 but
    // below the standing 1.8.
    t.w.obj("ceiling")->transform().setPosition({0, 1.4f, 0});
    t.w.frames(2);
    t.c->CheckExitCrouch();
    EXPECT_TRUE(t.c->InATunnel);
    EXPECT_EQ(t.ch->MovementState, MovementStates::Crouching);
    EXPECT_FLOAT_EQ(t.cc->height, 1.0f);
    t.w.obj("ceiling")->transform().setPosition({0, 30, 0});
    t.w.frames(2);
    t.c->CheckExitCrouch();
    EXPECT_FALSE(t.c->InATunnel);
    EXPECT_EQ(t.ch->MovementState, MovementStates::Idle);
    EXPECT_EQ(t.m->MovementSpeed, 5.0f);
    // Standing up brings back the size from before the crouch, not just the walking speed.
    EXPECT_FLOAT_EQ(t.cc->height, 1.8f);
    EXPECT_FLOAT_EQ(t.cc->center.y, 0.9f);
}

}  // namespace
}  // namespace miasto::test
