// Health: the player's upgrade, the smoke, one life, invincibility windows and the listeners.
#include <gtest/gtest.h>

#include "platform/framework/Health.h"
#include "platform/physics/CharacterController.h"
#include "platform/scene/TestWorld.h"
#include "platform/ui/HealthBar.h"

namespace miasto::test {
namespace {

// Each test loads one character with a mover, a health bar and a child object for smoke, then
// calls its Health directly and reads the numbers and the objects that Health switches. The
// settings passed in are laid over the defaults, so a test names only what it needs and can
// override DestroyOnDeath as well. One frame is run after loading and before the checks, which
// lets Health set itself up. Profile values go into the store before the load, because the
// starting numbers are worked out from them.
json healthScene(json health) {
    json h = {{"type", "Health"}, {"DestroyOnDeath", false}};
    h.update(health);
    return {{"name", "Hurt"},
            {"objects",
             json::array({{{"id", "guy"},
                           {"name", "Guy"},
                           {"components", json::array({{{"type", "CharacterController"}}, h, {{"type", "HealthBar"}}})},
                           {"children", json::array({{{"id", "smoke"}, {"name", "Smoke"}}})}}})}};
}

TEST(HealthUpgrade, ThePlayerStartsFullAtTheUpgradedMaximumAndGetMaxHealthDoesNotHeal) {
    TestWorld w;
    w.store().setInt("PlayerHealth", 12);
    // The 10s are there to be overwritten: the player's maximum is the base plus the upgrade, 150
    // + 12 = 162, and it starts full.
    w.load(
        healthScene({{"Player", true}, {"InitialInitialHealth", 150}, {"InitialHealth", 10}, {"MaximumHealth", 10}}));
    w.frames(1);
    Health* h = w.comp<Health>("guy");
    EXPECT_EQ(h->MaximumHealth, 162);
    EXPECT_EQ(h->InitialHealth, 162);
    EXPECT_EQ(h->CurrentHealth, 162);
    h->Damage(62, nullptr, 0, 0);
    w.store().setInt("PlayerHealth", 18);
    // The new upgrade gives 150 + 18 = 168 for the maximum and the start, while the current health
    // stays at 162 - 62 = 100.
    h->GetMaxHealth();
    EXPECT_EQ(h->MaximumHealth, 168);
    EXPECT_EQ(h->InitialHealth, 168);
    EXPECT_EQ(h->CurrentHealth, 100);
}

TEST(HealthUpgrade, OnlyThePlayersHealthTakesTheUpgrade) {
    TestWorld w;
    w.store().setInt("PlayerHealth", 12);
    // The same upgrade and base are present but the Player flag is not, so the written 40 and 50
    // stand.
    w.load(healthScene({{"InitialInitialHealth", 150}, {"InitialHealth", 40}, {"MaximumHealth", 50}}));
    w.frames(1);
    Health* h = w.comp<Health>("guy");
    EXPECT_EQ(h->MaximumHealth, 50);
    EXPECT_EQ(h->CurrentHealth, 40);
}

TEST(HealthSmoke, ShowsAtAQuarterOfTheMaximumAndStaysAfterHealing) {
    TestWorld w;
    w.load(healthScene({{"InitialHealth", 100}, {"MaximumHealth", 100}, {"dym", {{"ref", "smoke"}}}}));
    w.frames(1);
    Health* h = w.comp<Health>("guy");
    EXPECT_EQ(h->DymHealth, 25);
    EXPECT_FALSE(w.obj("smoke")->activeSelf());
    // 26 is left, one above the threshold of 100 / 4 = 25. The next point reaches 25 exactly,
    // which already counts.
    h->Damage(74, nullptr, 0, 0);
    EXPECT_FALSE(w.obj("smoke")->activeSelf());
    h->Damage(1, nullptr, 0, 0);
    EXPECT_EQ(h->CurrentHealth, 25);
    EXPECT_TRUE(w.obj("smoke")->activeSelf());
    // Healing to 75 goes well above the threshold, yet the smoke is not taken away.
    h->GetHealth(50, nullptr);
    EXPECT_EQ(h->CurrentHealth, 75);
    EXPECT_TRUE(w.obj("smoke")->activeSelf());
    EXPECT_TRUE(w.comp<HealthBar>("guy")->Visible);
    EXPECT_FLOAT_EQ(w.comp<HealthBar>("guy")->BarProgress, 0.75f);
}

TEST(HealthDeath, OneLifeRemembersTheDeathAndTheMoverIsOffUntilEnabledAgain) {
    TestWorld w;
    w.load(healthScene({{"InitialHealth", 30}, {"MaximumHealth", 30}, {"JednoZycie", true}}));
    w.frames(1);
    Health* h = w.comp<Health>("guy");
    auto* mover = w.comp<CharacterController>("guy");
    // 40 from 30 stops at 0 and does not go negative.
    h->Damage(40, nullptr, 0, 0);
    EXPECT_EQ(h->CurrentHealth, 0);
    EXPECT_TRUE(h->Zmarl);
    EXPECT_FALSE(mover->enabled());
    // Switching the component off and on brings the character back with its starting health and
    // its mover. Zmarl survives this, so it can still tell that a death took place.
    h->setEnabled(false);
    h->setEnabled(true);
    EXPECT_TRUE(mover->enabled());
    EXPECT_EQ(h->CurrentHealth, 30);
    EXPECT_TRUE(h->Zmarl);
}

TEST(HealthDamage, InvincibilityKeepsHitsAwayForItsTimeAndListenersHearHitsDeathsAndRevivals) {
    TestWorld w;
    w.load(healthScene({{"InitialHealth", 30}, {"MaximumHealth", 30}}));
    w.frames(1);
    Health* h = w.comp<Health>("guy");
    int hits = 0, deaths = 0, revivals = 0;
    // The id is kept so that this one listener can be removed later while the others go on.
    const int hitId = h->OnHit.add({}, [&] { ++hits; });
    h->OnDeath.add({}, [&] { ++deaths; });
    h->OnRevive.add({}, [&] { ++revivals; });
    // The last two arguments are the flicker time and the invincibility time, both in seconds.
    h->Damage(10, w.obj("guy"), 0, 0.5f);
    h->Damage(10, nullptr, 0, 0.5f);  // inside the window
    EXPECT_EQ(h->CurrentHealth, 20);
    // The hit that was turned away came with no instigator and did not replace the one from the
    // hit that landed.
    EXPECT_EQ(h->LastInstigator(), w.obj("guy"));
    w.frames(40);  // 0.67 s
    h->Damage(10, nullptr, 0, 0);
    EXPECT_EQ(h->CurrentHealth, 10);
    EXPECT_EQ(hits, 2);
    h->OnHit.remove(hitId);
    // This hit takes the last 10. The death is heard, but the hit count stays at 2 because its
    // listener is gone.
    h->Damage(10, nullptr, 0, 0);
    EXPECT_EQ(hits, 2);
    EXPECT_EQ(deaths, 1);
    h->Damage(10, nullptr, 0, 0);  // the dead take no damage
    EXPECT_EQ(deaths, 1);
    h->Revive();
    EXPECT_EQ(revivals, 1);
    EXPECT_EQ(h->CurrentHealth, 30);
    h->Invulnerable = true;
    h->Damage(10, nullptr, 0, 0);
    EXPECT_EQ(h->CurrentHealth, 30);
}

TEST(HealthDamage, AFlickerHidesAndShowsTheModelAndEndsShown) {
    // The smoke child serves as the model here, since its active flag is easy to watch.
    TestWorld w2(healthScene(
        {{"InitialHealth", 30}, {"MaximumHealth", 30}, {"Model", {{"ref", "smoke"}}}, {"FlickerStep", 0.05}}));
    w2.frames(1);
    Health* h = w2.comp<Health>("guy");
    h->Damage(5, nullptr, 0.3f, 0);
    EXPECT_TRUE(h->Flickering());
    bool hidden = false;
    // 12 frames are 0.2 s, inside the 0.3 s flicker, with a switch about each three frames. One
    // hidden frame is enough, so the test does not depend on which frame it falls.
    for (int i = 0; i < 12; ++i) {
        w2.frames(1);
        hidden |= !w2.obj("smoke")->activeSelf();
    }
    EXPECT_TRUE(hidden);
    // 32 frames in all, about 0.53 s, are past the end. The flicker must not stop on a hidden
    // beat.
    w2.frames(20);
    EXPECT_FALSE(h->Flickering());
    EXPECT_TRUE(w2.obj("smoke")->activeSelf());
}

}  // namespace
}  // namespace miasto::test
