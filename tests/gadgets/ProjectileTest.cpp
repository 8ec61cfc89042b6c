// Turret shots: straight, homing and thrown; their explosions and the push they give the player.
#include "gadgets/Projectile.h"
#include "platform/engine/Dump.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/TestWorld.h"

namespace miasto::test {
namespace {

// Fires a single shot at a target in a small JSON scene and checks its path, its end and the
// explosions it leaves. projectile fills in the component's fields, shotScene places shot and
// target, and explosions counts what was spawned from the "boom" template. The frame length
// matters to the results: cases that check a distance or an angle after one frame pass 0.5 s,
// while the others use the default step, 60 of which make a second.
json shotScene(json projectile, json shotPos = {0, 1, 0}, json targetPos = {0, 1, 20}) {
    json shot = {{"id", "shot"}, {"position", shotPos}, {"components", {projectile}}};
    return {{"name", "Shots"},
            {"objects", {shot, {{"id", "target"}, {"position", targetPos}}}},
            {"templates", {{{"id", "boom"}, {"name", "Boom"}}}}};
}

// The default boomTimer of 10 s outlasts the scenes here, so a shot ends by its timer just where a
// case shortens it.
json projectile(json fields) {
    json p = {{"type", "Projectile"},
              {"target", {{"ref", "target"}}},
              {"explosion", {{"template", "boom"}}},
              {"boomTimer", 10}};
    // An argument of {} arrives as a null json, not an empty object, and update throws on null;
    // the check lets callers write projectile({}).
    if (fields.is_object()) p.update(fields);
    return p;
}

int explosions(TestWorld& w) {
    int n = 0;
    // The explosion is recognised by its template's name, "Boom". Objects already marked destroyed
    // may still be listed, so they are skipped.
    for (GameObject* o : w.scene().objects()) n += !o->isDestroyed() && o->name() == "Boom";
    return n;
}

TEST(Projectile, AStraightShotFacesItsTargetAndCoversTwoUnitsASecondAtSpeedOne) {
    TestWorld w(shotScene(projectile({}), {0, 1, 0}, {10, 1, 0}));
    w.frames(1, 0.5f);
    auto& t = w.obj("shot")->transform();
    EXPECT_NEAR(t.position().x, 1.0f, 1e-4);  // turned towards +x at start, then 2 x 0.5 s
    w.frames(1, 0.5f);
    EXPECT_NEAR(t.position().x, 2.0f, 1e-4);
    EXPECT_NEAR(t.position().z, 0.0f, 1e-4);
}

TEST(Projectile, ATargetThatIsGoneExplodesItBeforeItMoves) {
    TestWorld w(shotScene(projectile({})));
    w.frames(1);
    Vec3 before = w.obj("shot")->transform().position();
    w.scene().destroy(w.obj("target"));
    w.frames(1);
    EXPECT_EQ(explosions(w), 1);
    EXPECT_EQ(w.obj("shot"), nullptr);
    // The explosion is the newest object and so the last in the list. The exact comparison shows
    // that the shot did not move in the frame it went off.
    EXPECT_EQ(w.scene().objects().back()->transform().position(), before);
}

TEST(Projectile, BelowTheGroundWithItsTimerRunOutItExplodesTwice) {
    // Both conditions hold in the first frame: y is -0.5, and a default frame of about 0.017 s
    // outlasts the 0.01 s timer. Each adds its own explosion.
    TestWorld w(shotScene(projectile({{"boomTimer", 0.01}}), {0, -0.5, 0}));
    w.frames(1);
    EXPECT_EQ(explosions(w), 2);
    EXPECT_EQ(w.obj("shot"), nullptr);
}

TEST(Projectile, ACatapultShotIsLaunchedToLandOnItsTargetInOneSecond) {
    // The plain "type" key already names the component class, so the projectile's own field called
    // type has to go under "fields".
    json p = projectile({{"catapult", true}, {"fields", {{"type", "Catapult"}}}});
    json scene = shotScene(p, {0, 0.5, 0}, {10, 0.5, 0});
    scene["objects"][0]["components"].push_back({{"type", "Rigidbody"}});
    scene["objects"][0]["components"].push_back({{"type", "SphereCollider"}, {"radius", 0.2}, {"isTrigger", true}});
    TestWorld w(scene);
    auto* shot = w.comp<Projectile>("shot");
    EXPECT_EQ(shot->type, TurretType::Catapult);
    Vec3 v = shot->CalculateCatapult({10, 0, 0}, {0, 0, 0}, 1);
    EXPECT_NEAR(v.x, 10, 1e-4);
    EXPECT_NEAR(v.z, 0, 1e-4);
    // Height is the same at both ends, so the upward speed just offsets gravity over the flight:
    // 0.5 x 9.81 x 1 s = 4.905.
    EXPECT_NEAR(v.y, 4.905f, 1e-4);
    w.frames(1);
    EXPECT_FALSE(shot->lockOn);
    EXPECT_NEAR(w.comp<Rigidbody>("shot")->velocity().x, 10, 1e-3);
    w.frames(59);
    // Gravity carried it over and down: close to the target a second later.
    EXPECT_NEAR(w.obj("shot")->transform().position().x, 10, 0.5);
    EXPECT_NEAR(w.obj("shot")->transform().position().y, 0.5, 0.3);
    // The dump writes the type under "fields", as a scene gives it.
    for (const json& o : dumpObjects(w.scene())) {
        if (o["id"] == "shot") {
            EXPECT_EQ(o["components"][0]["fields"]["type"], "Catapult");
        }
    }
}

TEST(Projectile, AHomingShotTurnsTowardsItsTargetAtItsTurnRate) {
    TestWorld w(
        shotScene(projectile({{"fields", {{"type", 2}}}, {"speed", 4}, {"turnSpeed", 1}}), {0, 1, 0}, {10, 1, 0}));
    w.frames(1, 0.5f);  // starts facing +z, the target lies along +x
    EXPECT_NEAR(Vec3::angle(Vec3::forward(), w.obj("shot")->transform().forward()), 0.5f * kRad2Deg, 0.05);
    // A homing shot covers speed x time, 4 x 0.5 = 2, without the factor of two that a straight
    // shot has. Its turnSpeed is in radians: 1 x 0.5 s gives the 0.5 rad above.
    EXPECT_NEAR(w.obj("shot")->transform().position().z, 2, 1e-3);  // moved first along its old forward
}

TEST(Projectile, AHitPutsThePlayerAtHeightOnePushedAwayAndExplodes) {
    json scene = shotScene(projectile({{"knockBack", 2}}), {0, 1, 0}, {0, 1, 5});
    scene["objects"][0]["components"].push_back({{"type", "SphereCollider"}, {"radius", 0.3}, {"isTrigger", true}});
    scene["objects"][0]["components"].push_back({{"type", "Rigidbody"}, {"isKinematic", true}});
    scene["objects"].push_back({{"id", "player"},
                                {"tag", "Player"},
                                {"position", {0, 3, 2}},
                                {"components", {{{"type", "BoxCollider"}, {"size", {1, 6, 1}}}}}});
    TestWorld w(scene);
    // The player's box begins at z 1.5 and the shot's radius is 0.3, so at 2 units a second they
    // meet near z 1.2 after 0.6 s, well within these 60 frames.
    w.frames(60);
    EXPECT_EQ(w.obj("shot"), nullptr);
    EXPECT_EQ(explosions(w), 1);
    Vec3 p = w.obj("player")->transform().position();
    EXPECT_FLOAT_EQ(p.y, 1);
    EXPECT_GT(p.z, 2.5f);  // pushed on along the shot's way (and up, which the height then overrides)
    EXPECT_FLOAT_EQ(p.x, 0);
}

}  // namespace
}  // namespace miasto::test
