// The stand-in adverts service: readiness per placement from the script, and the interactive
// placeholder that plays an advert until it runs out or is skipped.
#include "platform/scene/GameObject.h"
#include "platform/scene/TestWorld.h"
#include "platform/services/AdsService.h"
#include "platform/services/AdvertPanel.h"
#include "platform/ui/UiElements.h"

namespace miasto::test {
namespace {

// The script sets readiness in two forms: an object that names placements, and a plain boolean
// that at frame 2 turns rewardedVideo on. The opening state is applied by prepare, before a frame
// has run, so the first two checks see rewardedVideo off while the default placement, which the
// script does not name, is ready.
TEST(AdsService, ReadinessPerPlacementFromTheScript) {
    TestWorld w({{"name", "Ads"}, {"objects", json::array()}});
    Script script = Script::fromJson(json::parse(R"({"ads": {"ready": {"rewardedVideo": false}}, "steps": [
        {"frame": 2, "ads": {"ready": true}}, {"frame": 3, "quit": true}]})"),
                                     "ads.json");
    script.prepare(w.engine());
    AdsService& ads = w.engine().ads();
    EXPECT_FALSE(ads.isReady("rewardedVideo"));
    EXPECT_TRUE(ads.isReady(AdsService::kDefaultPlacement));
    w.run(script);
    EXPECT_TRUE(ads.isReady("rewardedVideo"));
    // Readiness per placement has to be a JSON boolean: the number 1 is refused with a ScriptError
    // while parsing, not read as true.
    EXPECT_THROW(Script::fromJson(json::parse(R"({"ads": {"ready": {"rewardedVideo": 1}}})"), "bad.json"), ScriptError);
}

TEST(AdvertPanel, PlaysUntilTheCountdownEndsOrTheSkip) {
    TestWorld w({{"name", "Advert"},
                 {"objects",
                  {{{"id", "ads"},
                    {"name", "Ads"},
                    {"components",
                     {{{"type", "AdvertPanel"},
                       {"panel", {{"ref", "panel"}}},
                       {"countdown", {{"ref", "count"}}},
                       {"length", 2}}}}},
                   {{"id", "panel"},
                    {"name", "Panel"},
                    {"active", false},
                    {"children", {{{"id", "count"}, {"name", "Count"}, {"components", {{{"type", "Text"}}}}}}}}}}});
    AdsService& ads = w.engine().ads();
    ads.setInteractive(true);
    std::vector<AdResult> results;
    ads.show("rewardedVideo", [&](AdResult r) { results.push_back(r); });
    EXPECT_FALSE(ads.isReady("rewardedVideo"));  // one at a time
    w.frames(1);
    EXPECT_TRUE(w.obj("panel")->activeSelf());
    EXPECT_EQ(w.comp<Text>("count")->text, "Reward in 2 s");
    // 120 frames of 1/60 s add up to the advert's length of 2 s, so the countdown has run out and
    // the panel is hidden again.
    w.frames(120);
    EXPECT_FALSE(w.obj("panel")->activeSelf());
    w.frames(1);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], AdResult::Finished);

    // Ten frames are about 0.17 s of the 2 s, so this advert ends through Skip and not through its
    // countdown.
    ads.show("rewardedVideo", [&](AdResult r) { results.push_back(r); });
    w.frames(10);
    w.comp<AdvertPanel>("ads")->Skip();
    w.frames(1);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[1], AdResult::Skipped);
    EXPECT_FALSE(w.obj("panel")->activeSelf());
    // The record holds the finished advert and the skipped one, in the order they were played.
    ASSERT_EQ(ads.shown().size(), 2u);
    EXPECT_EQ(ads.shown()[1].result, AdResult::Skipped);
}

}  // namespace
}  // namespace miasto::test
