// Weapons: fists as the fallback, the empty hand while the drone is out, the katana model, melee
// areas and pooled projectiles hurting what they reach, and the phone's aim following walking.
#include <gtest/gtest.h>

#include "platform/framework/CharacterHandleWeapon.h"
#include "platform/framework/Health.h"
#include "platform/framework/InputManager.h"
#include "platform/framework/PooledProjectile.h"
#include "platform/framework/TouchJoystick.h"
#include "platform/framework/Weapon.h"
#include "platform/scene/TestWorld.h"

namespace miasto::test {
namespace {

// A box 2 high standing on its origin, on layer 9, which the weapons' target masks name.
// DestroyOnDeath is off so that the Health can still be read after a lethal blow.
json target(const std::string& id, Vec3 at) {
    return {{"id", id},
            {"name", id},
            {"layer", 9},
            {"position", {at.x, at.y, at.z}},
            {"components",
             json::array(
                 {{{"type", "BoxCollider"}, {"size", {1, 2, 1}}, {"center", {0, 1, 0}}},
                  {{"type", "Health"}, {"InitialHealth", 100}, {"MaximumHealth", 100}, {"DestroyOnDeath", false}}})}};
}

// The weapons and the bullet are templates, not objects in the scene; the player refers to the
// fists by template and to the sheath by reference to its own child. The sheath and the drone
// start inactive. InvincibilityDuration is 0 on the fists and the gun, so successive hits on one
// target each count.
json weaponScene(json extraObjects = json::array()) {
    json fists = {{"id", "fists"},
                  {"name", "Fists"},
                  {"components",
                   json::array({{{"type", "Weapon"},
                                 {"Kind", "Melee"},
                                 {"DamageCaused", 10},
                                 {"TargetLayerMask", {9}},
                                 {"TimeBetweenUses", 0.3},
                                 {"InvincibilityDuration", 0},
                                 {"AreaRadius", 0.8}}})}};
    json gun = {{"id", "gun"},
                {"name", "Gun"},
                {"components",
                 json::array({{{"type", "Weapon"},
                               {"Kind", "Projectile"},
                               {"DamageCaused", 7},
                               {"TargetLayerMask", {9}},
                               {"TimeBetweenUses", 0.105},
                               {"PoolSize", 2},
                               {"InvincibilityDuration", 0},
                               {"ProjectileTemplate", {{"template", "bullet"}}}}})}};
    json bullet = {{"id", "bullet"},
                   {"name", "Bullet"},
                   {"components", json::array({{{"type", "PooledProjectile"}, {"Speed", 100}, {"LifeTime", 1}}})}};
    json katana = {
        {"id", "katana"}, {"name", "Katana"}, {"components", json::array({{{"type", "Weapon"}, {"Kind", "Melee"}}})}};
    json player = {{"id", "player"},
                   {"name", "PlayerA"},
                   {"tag", "Player"},
                   {"components",
                    json::array({{{"type", "Character"}},
                                 {{"type", "CharacterHandleWeapon"},
                                  {"Piesci", {{"template", "fists"}}},
                                  {"BronMeeleWCiele", {{"ref", "sheath"}}}}})},
                   {"children", json::array({{{"id", "sheath"}, {"name", "Sheath"}, {"active", false}}})}};
    json drone = {{"id", "drone"}, {"name", "Drone"}, {"tag", "Drone"}, {"active", false}};
    json objects = json::array({player, drone});
    for (json& o : extraObjects) objects.push_back(o);
    return {{"name", "Arms"}, {"templates", json::array({fists, gun, bullet, katana})}, {"objects", objects}};
}

// Gives an empty string for an empty hand, so a comparison with a name simply fails where a
// dereference would crash.
std::string heldName(TestWorld& w) {
    Weapon* held = w.comp<CharacterHandleWeapon>("player")->CurrentWeapon.get();
    return held ? held->gameObject().name() : "";
}

TEST(HandleWeapon, FistsComeWhenNothingIsHeldAndLeaveTheHandWhileTheDroneIsOut) {
    TestWorld w(weaponScene());
    w.frames(1);
    auto* hw = w.comp<CharacterHandleWeapon>("player");
    EXPECT_EQ(heldName(w), "Fists");
    EXPECT_EQ(hw->weaponIdp, "");
    w.obj("drone")->setActive(true);
    // The drone is noticed during a frame, not at the moment it is switched on.
    w.frames(1);
    EXPECT_EQ(hw->CurrentWeapon.get(), nullptr);
    EXPECT_EQ(hw->Dron.get(), w.obj("drone"));
    w.frames(5);
    // The dropped fists do not pile up under the player.
    EXPECT_EQ(w.obj("player")->getComponentsInChildren<Weapon>(true).size(), 0u);
    w.obj("drone")->setActive(false);
    w.frames(1);
    EXPECT_EQ(heldName(w), "Fists");
}

TEST(HandleWeapon, TheKatanaShowsItsBodyModelAndChangingToNothingBringsBackTheFists) {
    TestWorld w(weaponScene());
    w.frames(1);
    auto* hw = w.comp<CharacterHandleWeapon>("player");
    // The template's own Weapon is passed in along with an id, and the id is kept in weaponIdp.
    hw->ChangeWeapon(w.scene().findById("katana")->getComponent<Weapon>(), "CyberKatana");
    w.frames(1);
    EXPECT_EQ(hw->weaponIdp, "CyberKatana");
    EXPECT_TRUE(w.obj("sheath")->activeSelf());
    hw->ChangeWeapon(w.scene().findById("gun")->getComponent<Weapon>(), "Blaster");
    w.frames(1);
    // The body model goes with the katana alone: taking up the gun hides it again.
    EXPECT_FALSE(w.obj("sheath")->activeSelf());
    EXPECT_EQ(heldName(w), "Gun");
    // No frame runs between this call and the checks, so the fists are back and the id is cleared
    // within the call itself.
    hw->ChangeWeapon(nullptr, "");
    EXPECT_EQ(heldName(w), "Fists");
    EXPECT_EQ(hw->weaponIdp, "");
    // With the drone out, changing to nothing leaves the hand empty.
    w.obj("drone")->setActive(true);
    w.frames(1);
    hw->ChangeWeapon(nullptr, "");
    EXPECT_EQ(hw->CurrentWeapon.get(), nullptr);
}

// The front target's box begins at z = 0.5 and the other's nearest face is at z = -2.5, out of
// reach of an area of radius 0.8 around the blow. The first blow takes 100 to 90 and the second to
// 80.
TEST(WeaponUse, FistsHurtWhatIsInFrontOncePerBlowAndNotWhatIsBehind) {
    TestWorld w(weaponScene(json::array({target("front", {0, 0, 1}), target("back", {0, 0, -3})})));
    w.frames(2);
    auto* hw = w.comp<CharacterHandleWeapon>("player");
    hw->ShootStart();
    w.frames(10);  // the area stays open a while: still one hit
    hw->ShootStop();
    EXPECT_EQ(w.comp<Health>("front")->CurrentHealth, 90);
    EXPECT_EQ(w.comp<Health>("back")->CurrentHealth, 100);
    // 20 frames are a third of a second, longer than the 0.3 s between uses; an earlier ShootStart
    // would fall within the pause.
    w.frames(20);
    // Start and stop follow each other without a frame between them, and the blow still lands: the
    // area already hurts when it opens.
    hw->ShootStart();
    hw->ShootStop();
    EXPECT_EQ(w.comp<Health>("front")->CurrentHealth, 80);
}

TEST(WeaponUse, AnAutomaticGunFiresPooledShotsThatHurtAndComeBackToThePool) {
    TestWorld w(weaponScene(json::array({target("far", {0, 0, 8})})));
    w.frames(1);
    auto* hw = w.comp<CharacterHandleWeapon>("player");
    hw->ChangeWeapon(w.scene().findById("gun")->getComponent<Weapon>(), "Blaster");
    Weapon* gun = hw->CurrentWeapon.get();
    // Changed on the held weapon, so that one ShootStart keeps firing until ShootStop.
    gun->TriggerMode = TriggerModes::Auto;
    hw->ShootStart();
    // With 0.105 s between uses, shots are due at 0, 0.105, 0.21, 0.315 and 0.42 s; a sixth would
    // be due at 0.525 s, after the trigger is released.
    w.frames(30);  // 0.5 s: five shots
    hw->ShootStop();
    // Gives the last shot time to reach its target and return to the pool before anything is
    // counted.
    w.frames(30);
    EXPECT_EQ(gun->UseCount, 5);
    // Each shot reaches the target before the next leaves, so one copy serves all five.
    EXPECT_EQ(gun->Pool().size(), 1u);
    EXPECT_EQ(w.comp<Health>("far")->CurrentHealth, 100 - 5 * 7);
    // An inactive copy is one that has been returned and can be fired again.
    for (const auto& shot : gun->Pool()) EXPECT_FALSE(shot->activeSelf());
}

// Mobile mode is forced so that the test does not depend on the device. The aim stick is linked by
// reference to the object that carries the TouchJoystick.
TEST(PhoneAim, TheAimFollowsWalkingEveryFrameUntilTheAimStickIsDragged) {
    json scene = {
        {"name", "Aim"},
        {"objects",
         json::array(
             {{{"id", "ui"},
               {"name", "UI"},
               {"tag", "UiCamera"},
               {"components",
                json::array(
                    {{{"type", "InputManager"}, {"ForceMobileMode", true}, {"AimStick", {{"ref", "stick"}}}}})}},
              {{"id", "stick"}, {"name", "Stick"}, {"components", json::array({{{"type", "TouchJoystick"}}})}}})}};
    TestWorld w(scene);
    w.frames(1);
    auto* im = w.comp<InputManager>("ui");
    im->SetMovement1({1, 0});
    w.frames(1);
    EXPECT_EQ(im->SecondaryMovement, (Vec2{1, 0}));
    // Set by hand to stand for a finger dragging the stick. While it is true, the frame must leave
    // the aim given next alone instead of copying the walking direction over it.
    w.comp<TouchJoystick>("stick")->dziala = true;
    im->SetSecondaryMovement({0, -1});
    w.frames(1);
    EXPECT_EQ(im->SecondaryMovement, (Vec2{0, -1}));
}

}  // namespace
}  // namespace miasto::test
