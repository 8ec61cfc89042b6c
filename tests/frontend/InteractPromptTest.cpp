// The interact prompt at a hover car's doors: shown while the player stands in a door's volume,
// naming the key of the device in use, gone once the player is in the car or walks away, and
// silent on a disabled prompt.
#include "frontend/InteractPrompt.h"
#include "frontend/PromptLabel.h"
#include "platform/framework/InputManager.h"
#include "vehicles/CarScene.h"
#include "vehicles/CharacterEnterCar.h"

namespace miasto::test {
namespace {

json carParkWithLabel() {
    json scene = carScene("CarPark.json");
    addPromptLabel(scene);
    return scene;
}

TEST(InteractPrompt, ShowsAtACarDoorAndGoesWhenThePlayerGetsInOrLeaves) {
    TestWorld w(carParkWithLabel());
    w.engine().input().setGlyph("Auto", "E");
    auto* label = w.comp<PromptLabel>("label");
    auto* text = w.comp<Text>("label");
    GameObject* player = w.obj("player");
    w.frames(5);
    EXPECT_EQ(label->shown, "");
    EXPECT_FALSE(text->enabled());

    player->transform().setPosition({-2, 0, 0});  // the left door's volume
    w.frames(5);
    EXPECT_EQ(label->shown, "E: get in");
    EXPECT_EQ(text->text, "E: get in");
    EXPECT_TRUE(text->enabled());

    // A controller in hand names its own button.
    w.engine().input().setGlyph("Auto", "B");
    w.frames(1);
    EXPECT_EQ(label->shown, "B: get in");

    w.comp<InputManager>("uiCamera")->WejdzAuto();
    w.frames(3);
    w.comp<InputManager>("uiCamera")->OdcisnijWejdzAuto();
    w.frames(70);
    ASSERT_EQ(w.comp<CharacterEnterCar>("car/doorL")->Autodziala, 1);
    EXPECT_EQ(label->shown, "");

    // Out again through the same door: the player stands beside it and the prompt comes back;
    // walking off takes it away.
    w.comp<InputManager>("uiCamera")->WejdzAuto();
    w.frames(2);
    w.comp<InputManager>("uiCamera")->OdcisnijWejdzAuto();
    w.frames(70);
    ASSERT_TRUE(player->activeSelf());
    player->transform().setPosition({-2, 0, 0});
    w.frames(5);
    EXPECT_EQ(label->shown, "B: get in");
    player->transform().setPosition({-12, 0, 0});
    w.frames(5);
    EXPECT_EQ(label->shown, "");
    EXPECT_FALSE(text->enabled());
}

TEST(InteractPrompt, ADisabledPromptStaysQuiet) {
    json scene = carParkWithLabel();
    TestWorld w(scene);
    w.comp<InteractPrompt>("car/doorL")->setEnabled(false);
    w.obj("player")->transform().setPosition({-2, 0, 0});
    w.frames(5);
    EXPECT_EQ(w.comp<PromptLabel>("label")->shown, "");
    // Without a glyph from a device the button's own name stands in.
    w.obj("player")->transform().setPosition({2, 0, 0});
    w.frames(5);
    EXPECT_EQ(w.comp<PromptLabel>("label")->shown, "Auto: get in");
}

}  // namespace
}  // namespace miasto::test
