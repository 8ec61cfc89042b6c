// Lamps, crackling and dimmed lights and the city's opening blackout.
#include "platform/engine/Dump.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/Light.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/render/components/RenderSettings.h"
#include "platform/scene/TestWorld.h"
#include "platform/ui/UiElements.h"
#include "world/FlickeringLight.h"
#include "world/FlickeringLights.h"
#include "world/FlickeringLightsDimer.h"
#include "world/NightLamp.h"

namespace miasto::test {
namespace {

// Wraps a list of objects in the smallest scene document, ready for a TestWorld. The list is taken
// by value and moved in, so the nested literals the tests pass are not copied again. The NightFall
// test builds its own document instead.
json scene(json objects) { return {{"name", "Lights"}, {"objects", std::move(objects)}}; }

// The wave is passed as json so that a test can give either a name or a bare number. At frequency
// 0.5 a cycle takes 2 s. Red starts at 1, so the red channel reads as the wave's own value, while
// the intensity of 2 reads as twice that value.
json dimmerScene(json wave, float amplitude = 1, float offset = 0) {
    return scene({{{"id", "lamp"},
                   {"components",
                    {{{"type", "Light"}, {"intensity", 2}, {"color", {1, 0.5, 0.25, 1}}},
                     {{"type", "FlickeringLightsDimer"},
                      {"waveFunction", wave},
                      {"frequency", 0.5},
                      {"amplitude", amplitude},
                      {"offset", offset},
                      {"colorChannel", "red"}}}}}});
}

struct WaveCase {
    const char* wave;
    std::vector<float> expected;  // the wave at t = 0, 0.5, 1, 1.5, 2 (frequency 0.5)
};

// Results are scaled from the light's starting values, not from the previous frame's. The sawtooth
// shows it: its first sample is 0, and repeated scaling of the current value would stay at 0
// instead of reaching 0.25. The triangle starts at -1, which has to give an intensity of -2, so
// negative results pass through unclamped.
TEST(FlickeringLightsDimer, WavesOverTimeScaleTheIntensityAndTheChosenChannelUnclamped) {
    const WaveCase cases[] = {
        {"triangle", {-1, 0, 1, 0, -1}},
        {"square", {1, 1, -1, -1, 1}},
        {"sawtooth", {0, 0.25f, 0.5f, 0.75f, 0}},
        {"inverted_saw", {1, 0.75f, 0.5f, 0.25f, 1}},
        {"sinus", {0, 1, 0, -1, 0}},
    };
    for (const WaveCase& c : cases) {
        SCOPED_TRACE(c.wave);
        TestWorld w(dimmerScene(c.wave));
        auto* light = w.comp<Light>("lamp");
        for (size_t i = 0; i < c.expected.size(); ++i) {
            w.frames(1, 0.5f);  // frame i runs at t = 0.5 i
            EXPECT_NEAR(light->intensity, 2 * c.expected[i], 1e-4) << "t = " << 0.5 * double(i);
            EXPECT_NEAR(light->color.r, c.expected[i], 1e-4);
            EXPECT_FLOAT_EQ(light->color.g, 0.5f);  // other channels keep their values
        }
    }
}

TEST(FlickeringLightsDimer, AnUnknownWaveIsKeptAsWrittenAndHoldsAmplitudePlusOffset) {
    // For a number that names no wave the wave itself counts as 1 whatever the time, so the factor
    // is 1 * 2 + 0.5 = 2.5 and the intensity 2 * 2.5 = 5.
    TestWorld w(dimmerScene(9, 2, 0.5f));
    w.frames(5, 0.3f);
    EXPECT_EQ(int(w.comp<FlickeringLightsDimer>("lamp")->waveFunction), 9);
    EXPECT_FLOAT_EQ(w.comp<Light>("lamp")->intensity, 2 * 2.5f);
    json dumped = dumpObjects(w.scene());
    // The dimmer is the second component of the only object, hence the indices 0 and 1. The dump
    // has to write the raw number, as there is no name to write.
    EXPECT_EQ(dumped[0]["components"][1]["fields"]["waveFunction"], 9);
}

TEST(FlickeringLightsDimer, BlueComesBeforeGreenAndAllScalesAlpha) {
    // Each pair is a channel number and the index in r, g, b that it should scale: 1 is red, 2
    // blue, 3 green, and 7 ends up on blue as well. The square wave is 1 in the first frame, so
    // the chosen channel becomes 0.5 * 3 = 1.5 and the other two stay at 0.5.
    for (auto [channel, index] : {std::pair{1, 0}, {2, 2}, {3, 1}, {7, 2}}) {
        TestWorld w(scene({{{"id", "lamp"},
                            {"components",
                             {{{"type", "Light"}, {"color", {0.5, 0.5, 0.5, 0.5}}},
                              {{"type", "FlickeringLightsDimer"},
                               {"waveFunction", "square"},
                               {"amplitude", 3},
                               {"colorChannel", channel}}}}}}));
        w.frames(1);
        const Color c = w.comp<Light>("lamp")->color;
        const float channels[] = {c.r, c.g, c.b};
        for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(channels[i], i == index ? 1.5f : 0.5f) << "channel " << channel;
    }
    // With no colorChannel given, all four components are scaled, alpha included: 0.5 * -2 = -1.
    TestWorld w(scene({{{"id", "lamp"},
                        {"components",
                         {{{"type", "Light"}, {"color", {0.5, 0.5, 0.5, 0.5}}},
                          {{"type", "FlickeringLightsDimer"}, {"waveFunction", "square"}, {"amplitude", -2}}}}}}));
    w.frames(1);
    EXPECT_EQ(w.comp<Light>("lamp")->color, (Color{-1, -1, -1, -1}));
}

// The light's state is decided afresh from a random draw, with speed as the threshold. At speed 0
// a draw of exactly 0 still switches the light on, so the test counts those draws and compares,
// rather than demanding that the light stay dark.
TEST(FlickeringLights, SpeedOneIsAlwaysOnAndSpeedZeroAlmostNever) {
    auto crackle = [](float speed) {
        return scene({{{"id", "sign"},
                       {"components",
                        {{{"type", "Light"}},
                         {{"type", "FlickeringLights"}, {"flashingLight", {{"ref", "sign"}}}, {"speed", speed}}}}}});
    };
    TestWorld on(crackle(1));
    TestWorld off(crackle(0));
    int onFrames = 0, offFrames = 0, drawsAtZero = 0;
    for (int i = 0; i < 300; ++i) {
        on.frames(1);
        off.frames(1);
        onFrames += on.comp<Light>("sign")->enabled();
        offFrames += off.comp<Light>("sign")->enabled();
        // Reads the draw after the frame has run, so it is the same one that decided the enabled
        // state counted on the line before.
        drawsAtZero += off.comp<FlickeringLights>("sign")->randomNumber == 0;
    }
    EXPECT_EQ(onFrames, 300);
    EXPECT_EQ(offFrames, drawsAtZero);

    TestWorld mid(crackle(0.5f));
    int midFrames = 0;
    for (int i = 0; i < 400; ++i) {
        mid.frames(1);
        midFrames += mid.comp<Light>("sign")->enabled();
    }
    // Half of 400 frames would be 200. The margin of 80 either way is wide because the draws are
    // random; independent even draws would have a standard deviation of only 10.
    EXPECT_GT(midFrames, 120);
    EXPECT_LT(midFrames, 280);
}

json lampScene(bool withLight) {
    // The components start as an explicit empty array, so the bulb is still a valid child object
    // when no light is added.
    json bulb = {{"id", "bulb"}, {"components", json::array()}};
    if (withLight) bulb["components"].push_back({{"type", "Light"}});
    return scene({{{"id", "lamp"},
                   {"components",
                    {{{"type", "MeshRenderer"}, {"materials", {"Metal", "LampOn"}}},
                     {{"type", "FlickeringLight"},
                      {"materialIdx", 1},
                      {"onMaterial", "LampOn"},
                      {"offMaterial", "LampOff"},
                      {"minWaitTime", 0.2},
                      {"maxWaitTime", 0.4}}}},
                   {"children", {bulb}}}});
}

TEST(FlickeringLight, TogglesTheChildLightAfterEachRandomWaitAndSwapsTheMaterial) {
    TestWorld w(lampScene(true));
    auto* light = w.comp<Light>("bulb");
    auto* mesh = w.comp<MeshRenderer>("lamp");
    // Eleven frames at 60 a second are about 0.18 s, just short of the 0.2 s minimum.
    w.frames(11);  // less than the shortest wait
    EXPECT_TRUE(light->enabled());
    // The scene sets no light on the component, so this checks that it found the one on its child
    // by itself.
    EXPECT_EQ(w.comp<FlickeringLight>("lamp")->light.get(), light);
    int toggles = 0;
    bool last = true;
    for (int i = 0; i < 600; ++i) {
        w.frames(1);
        if (light->enabled() != last) {
            ++toggles;
            last = light->enabled();
        }
        // Checked in each frame, so the material has to change in the same frame as the light.
        // Slot 0 lies outside materialIdx and must stay as it was.
        EXPECT_EQ(mesh->materials[1], last ? "LampOn" : "LampOff");
        EXPECT_EQ(mesh->materials[0], "Metal");
    }
    // 10 s at 0.2 .. 0.4 s a toggle.
    EXPECT_GE(toggles, 24);
    // The shortest waits give 10 / 0.2 = 50 toggles and the longest 10 / 0.4 = 25. One more is
    // allowed at either end, since the first wait was already under way when counting began.
    EXPECT_LE(toggles, 51);
    EXPECT_EQ(errorCount(), 0);
}

TEST(FlickeringLight, WithoutALightNeverFlickers) {
    TestWorld w(lampScene(false));
    // Two seconds, five times the longest wait, so a toggle would have shown in the material by
    // now.
    w.frames(120);
    EXPECT_EQ(w.comp<MeshRenderer>("lamp")->materials[1], "LampOn");
    EXPECT_FALSE(w.comp<FlickeringLight>("lamp")->light);
    EXPECT_EQ(errorCount(), 0);
}

// The position comes from the object tagged Player and the turn from the one tagged PlayerHuman.
// The two stand in different places, so a mix-up of the sources would show.
TEST(NightLamp, FollowsWhateverIsTaggedPlayerAndTurnsWithTheWalker) {
    TestWorld w(scene({{{"id", "lamp"}, {"components", {{{"type", "Light"}}, {{"type", "NightLamp"}}}}},
                       {{"id", "walker"}, {"tag", "PlayerHuman"}, {"position", {1, 0, 2}}, {"rotation", {0, 90, 0}}},
                       {{"id", "car"}, {"tag", "Player"}, {"position", {5, 0, 7}}}}));
    w.frames(1);
    auto& t = w.obj("lamp")->transform();
    EXPECT_NEAR(t.position().x, 5, 1e-5);
    EXPECT_NEAR(t.position().z, 7, 1e-5);
    EXPECT_NEAR(t.eulerAngles().y, 90, 1e-3);
    // While the walker is hidden (in the car) the lamp keeps its last turn.
    w.obj("walker")->setActive(false);
    w.obj("car")->transform().setPosition({-3, 0, 1});
    w.frames(1);
    EXPECT_NEAR(t.position().x, -3, 1e-5);
    EXPECT_NEAR(t.eulerAngles().y, 90, 1e-3);
    EXPECT_EQ(errorCount(), 0);
}

TEST(WyciemniaczDlaMiasta, TheCoverLastsThreeSecondsThenTheInterfaceShowsFully) {
    TestWorld w(scene({{{"id", "city"},
                        {"components",
                         {{{"type", "WyciemniaczDlaMiasta"},
                           {"MainCanvas", {{"ref", "main"}}},
                           {"InventoryCanvas", {{"ref", "inventory"}}},
                           {"Wyciemniacz", {{"ref", "cover"}}}}}}},
                       {{"id", "main"}, {"components", {{{"type", "CanvasGroup"}, {"interactable", false}}}}},
                       {{"id", "inventory"}, {"components", {{{"type", "CanvasGroup"}}}}},
                       {{"id", "cover"}, {"active", false}}}));
    // The cover starts inactive in the scene, so it is the first frame that switches it on and
    // takes both canvases to alpha 0.
    w.frames(1, 0.5f);
    EXPECT_TRUE(w.obj("cover")->activeSelf());
    EXPECT_EQ(float(w.comp<CanvasGroup>("main")->alpha), 0.0f);
    EXPECT_EQ(float(w.comp<CanvasGroup>("inventory")->alpha), 0.0f);
    // Frames start at 0, 0.5, 1 and so on, which makes this the sixth. Half seconds add up exactly
    // in floating point, so the seventh starts at 3 s with no rounding to blur the limit.
    w.frames(5, 0.5f);  // the frame starting at 2.5 s
    EXPECT_TRUE(w.obj("cover")->activeSelf());
    w.frames(1, 0.5f);  // the frame starting at 3 s
    EXPECT_FALSE(w.obj("cover")->activeSelf());
    EXPECT_EQ(float(w.comp<CanvasGroup>("main")->alpha), 1.0f);
    EXPECT_EQ(float(w.comp<CanvasGroup>("inventory")->alpha), 1.0f);
    EXPECT_FALSE(w.comp<CanvasGroup>("main")->interactable);  // only faded
}

TEST(SceneFields, AFieldNamedLikeAnEntryKeyIsWrittenUnderFieldsAndEnumNumbersOnlyWhereKept) {
    TestWorld w(scene({{{"id", "lamp"}, {"components", {{{"type", "Light"}, {"fields", {{"intensity", -2}}}}}}}}));
    EXPECT_FLOAT_EQ(w.comp<Light>("lamp")->intensity, -2);

    // One world serves all the refusals, each of which must throw while loading. If a load went
    // through, the helper would return no text and the HasSubstr check would fail.
    TestWorld bad;
    auto refused = [&](json component) {
        try {
            bad.load(scene({{{"id", "x"}, {"components", {component}}}}));
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    EXPECT_THAT(refused({{"type", "Light"}, {"fields", 3}}), ::testing::HasSubstr("fields"));
    EXPECT_THAT(refused({{"type", "Light"}, {"fields", {{"wattage", 3}}}}), ::testing::HasSubstr("wattage"));
    // Enumerations without a meaning for other numbers still refuse them.
    EXPECT_THAT(refused({{"type", "Light"}, {"lightType", 7}}), ::testing::HasSubstr("lightType"));
}

}  // namespace
}  // namespace miasto::test

namespace miasto::test {
namespace {

// The fade runs from 2 s to 2 + 4 = 6 s. A frame works with the time at which it starts, so after
// n frames of 0.1 s the values belong to (n - 1) * 0.1 s.
TEST(NightFall, TheSunAndTheSkyDarkenAfterTheDayAndTheLampsComeOnAtDusk) {
    TestWorld w(
        json{{"name", "Dusk"},
             {"objects",
              {{{"id", "sun"}, {"components", {{{"type", "Light"}, {"lightType", "Directional"}, {"intensity", 1.2}}}}},
               {{"id", "look"}, {"components", {{{"type", "RenderSettings"}, {"ambientIntensity", 0.6}}}}},
               {{"id", "cam"}, {"components", {{{"type", "Camera"}, {"clearColor", {0.5, 0.7, 0.9, 1}}}}}},
               {{"id", "lamps"},
                {"children", {{{"id", "lamp"}, {"components", {{{"type", "Light"}, {"enabled", false}}}}}}}},
               {{"id", "night"},
                {"components",
                 {{{"type", "NightFall"},
                   {"sun", {{"ref", "sun"}}},
                   {"settings", {{"ref", "look"}}},
                   {"lamps", {{"ref", "lamps"}}},
                   {"startAfter", 2},
                   {"duration", 4},
                   {"nightSunIntensity", 0.2},
                   {"nightAmbientIntensity", 0.1}}}}}}}});
    auto* sun = w.comp<Light>("sun");
    w.frames(20, 0.1f);  // 1.9 s: still day
    EXPECT_FLOAT_EQ(sun->intensity, 1.2f);
    EXPECT_FALSE(w.comp<Light>("lamp")->enabled());
    w.frames(20, 0.1f);  // 3.9 s: dusk, just under halfway
    // Progress is (3.9 - 2) / 4 = 0.475, and the sun has 1.2 - 0.2 = 1.0 to lose, which leaves
    // 0.725.
    EXPECT_NEAR(sun->intensity, 1.2f - 0.475f * 1.0f, 1e-3);
    EXPECT_FALSE(w.comp<Light>("lamp")->enabled());
    // Two frames lead to 4.1 s, clearly past the halfway point at 4 s, so rounding in the summed
    // time cannot decide the result. The light that comes on is on a child of the referenced
    // object.
    w.frames(2, 0.1f);
    EXPECT_TRUE(w.comp<Light>("lamp")->enabled());
    // The last of these frames starts at 8.1 s, well after the end of the fade, so the exact night
    // values show that progress stops at 1 and does not run on.
    w.frames(40, 0.1f);
    EXPECT_FLOAT_EQ(sun->intensity, 0.2f);
    EXPECT_FLOAT_EQ(w.comp<RenderSettings>("look")->ambientIntensity, 0.1f);
    // The NightFall entry refers to no camera, yet the camera's background has to darken too, here
    // from a blue of 0.9.
    EXPECT_LT(w.comp<Camera>("cam")->clearColor.b, 0.1f);
}

}  // namespace
}  // namespace miasto::test
