// Turrets: the scan for the nearest player, turning the head, the cool-down and the muzzles.
#include "gadgets/Projectile.h"
#include "gadgets/TurretAI.h"
#include "platform/anim/Animator.h"
#include "platform/scene/TestWorld.h"

namespace miasto::test {
namespace {

json turretScene(const json& turret, const std::vector<json>& players) {
    json objects = {
        {{"id", "turret"},
         {"components", json::array({turret})},
         {"children",
          {{{"id", "head"},
            {"position", {0, 1, 0}},
            {"components", {{{"type", "Animator"}}}},
            {"children",
             {{{"id", "left"}, {"position", {-0.5, 0, 1}}}, {{"id", "right"}, {"position", {0.5, 0, 1}}}}}}}}}};
    for (const json& p : players) objects.push_back(p);
    return {{"name", "Turrets"},
            {"objects", objects},
            {"templates",
             {{{"id", "shot"}, {"name", "Shot"}, {"components", {{{"type", "Projectile"}, {"boomTimer", 100}}}}},
              {{"id", "flash"}, {"name", "Flash"}}}}};
}

json turret(json fields) {
    json t = {{"type", "TurretAI"},
              {"turreyHead", {{"ref", "head"}}},
              {"muzzleMain", {{"ref", "left"}}},
              {"muzzleSub", {{"ref", "right"}}},
              {"bullet", {{"template", "shot"}}},
              {"muzzleEff", {{"template", "flash"}}},
              {"shootCoolDown", 1},
              {"loockSpeed", 90}};
    if (fields.is_object()) t.update(fields);
    return t;
}

json player(const std::string& id, json pos) {
    return {{"id", id},
            {"tag", "Player"},
            {"position", pos},
            {"components", {{{"type", "SphereCollider"}, {"radius", 0.4}}}}};
}

std::vector<GameObject*> named(TestWorld& w, const std::string& name) {
    std::vector<GameObject*> out;
    for (GameObject* o : w.scene().objects())
        if (!o->isDestroyed() && o->name() == name) out.push_back(o);
    return out;
}

TEST(TurretAI, TheScanPicksTheNearerPlayerAndKeepsTheFirstOnATie) {
    TestWorld w(
        turretScene(turret({}), {player("far", {0, 0, 8}), player("near", {5, 0, 0}), player("out", {0, 0, -12})}));
    w.frames(2);
    EXPECT_EQ(w.comp<TurretAI>("turret")->currentTarget.get(), w.obj("near"));

    TestWorld tie(turretScene(turret({}), {player("first", {0, 0, 6}), player("second", {6, 0, 0})}));
    tie.frames(2);
    EXPECT_EQ(tie.comp<TurretAI>("turret")->currentTarget.get(), tie.obj("first"));
}

TEST(TurretAI, ASingleHeadSnapsToItsTargetAndFiresFromTheMainMuzzleOnItsCoolDown) {
    TestWorld w(turretScene(turret({}), {player("p", {6, 0, 0})}));
    w.frames(2);
    EXPECT_NEAR(w.obj("head")->transform().eulerAngles().y, 90, 1e-3);
    // The timer ran from the start, so the first shot leaves at 1 s, then one a second.
    w.frames(60 * 3 + 18);
    auto shots = named(w, "Shot");
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_EQ(named(w, "Flash").size(), 3u);
    EXPECT_EQ(shots[0]->getComponent<Projectile>()->target.get(), w.obj("p"));
    EXPECT_FLOAT_EQ(w.comp<Animator>("head")->parameters.values["Fire"], 1);
}

TEST(TurretAI, ADualHeadTurnsAtItsRateAndAlternatesItsMuzzles) {
    TestWorld w(turretScene(turret({{"turretType", "Dual"}, {"shootCoolDown", 0.25}}), {player("p", {6, 0, 0})}));
    w.frames(31);  // half a second of turning at 90 degrees a second, from wherever it idled to
    auto shots = named(w, "Shot");
    ASSERT_GE(shots.size(), 2u);
    // The first from the left muzzle, the second from the right: they left half a metre apart
    // sideways in the head's frame, so their start points differ.
    Vec3 a = shots[0]->transform().position(), b = shots[1]->transform().position();
    EXPECT_GT(Vec3::distance(a, b), 0.3f);
    w.frames(60);
    EXPECT_NEAR(w.obj("head")->transform().eulerAngles().y, 90, 1e-2);
}

TEST(TurretAI, ATargetLeavingRangeIsDroppedBeforeTheCoolDownSoNoShotFollowsIt) {
    TestWorld w(turretScene(turret({{"shootCoolDown", 0}}), {player("p", {6, 0, 0})}));
    w.frames(3);
    size_t fired = named(w, "Shot").size();
    EXPECT_GE(fired, 1u);  // cool-down 0: one a frame
    w.obj("p")->transform().setPosition({30, 0, 0});
    w.frames(1);
    EXPECT_FALSE(w.comp<TurretAI>("turret")->currentTarget);
    EXPECT_EQ(named(w, "Shot").size(), fired);
}

}  // namespace
}  // namespace miasto::test
