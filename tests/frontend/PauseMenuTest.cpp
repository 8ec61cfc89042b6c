// Escape stops the world and shows the pause panel; the script's clock runs on, so a paused game
// can still be resumed by a scripted click.
#include "frontend/PauseMenu.h"
#include "platform/scene/TestWorld.h"

namespace miasto::test {
namespace {

json pauseScene() {
    return {
        {"name", "Pause"},
        {"objects",
         {{{"id", "menu"}, {"name", "Menu"}, {"components", {{{"type", "PauseMenu"}, {"panel", {{"ref", "panel"}}}}}}},
          {{"id", "panel"},
           {"name", "Panel"},
           {"active", false},
           {"components",
            {{{"type", "RectTransform"}},
             {{"type", "Button"}, {"onClick", {{{"ref", "menu"}, {"component", "PauseMenu"}, {"op", "Resume"}}}}}}}},
          {{"id", "mover"}, {"name", "Mover"}, {"components", {{{"type", "WASDMovement"}, {"speed", 10}}}}}}}};
}

TEST(PauseMenu, EscapeStopsTheWorldUntilResumed) {
    TestWorld w(pauseScene());
    w.engine().input().setKey("w", true);
    w.frames(30);
    float before = w.obj("mover")->transform().position().z;
    EXPECT_NEAR(before, 5.0f, 0.01f);

    w.engine().input().tapKey("escape");
    w.frames(30);
    EXPECT_TRUE(w.comp<PauseMenu>("menu")->paused);
    EXPECT_TRUE(w.obj("panel")->activeSelf());
    EXPECT_EQ(w.engine().time().timeScale, 0.0f);
    EXPECT_NEAR(w.obj("mover")->transform().position().z, before, 0.2f);  // at most the frame of the press

    w.engine().input().tapKey("escape");
    w.frames(30);
    EXPECT_FALSE(w.obj("panel")->activeSelf());
    EXPECT_EQ(w.engine().time().timeScale, 1.0f);
    EXPECT_GT(w.obj("mover")->transform().position().z, before + 4.5f);
}

TEST(PauseMenu, AScriptedClickOnResumeWorksWhileThePauseHoldsGameTime) {
    TestWorld w(pauseScene());
    Script script = Script::fromJson(json::parse(R"({"steps": [
        {"at": 0.2, "key": "escape"},
        {"at": 1.0, "click": {"ref": "panel"}},
        {"at": 1.5, "quit": true}]})"),
                                     "pause.json");
    w.run(script);
    EXPECT_FALSE(w.comp<PauseMenu>("menu")->paused);
    EXPECT_FALSE(w.obj("panel")->activeSelf());
    // Game time stood still for the 0.8 s of the pause; the run's own clock did not.
    EXPECT_NEAR(w.engine().elapsed(), 1.5, 0.02);
    EXPECT_NEAR(w.engine().time().time, 0.7, 0.05);
}

}  // namespace
}  // namespace miasto::test
