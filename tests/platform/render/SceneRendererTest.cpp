// A scene file drawn through its components, world and interface, checked in the frame.
#include "GlHarness.h"
#include "SceneFixture.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/components/Camera.h"

using namespace miasto;
using namespace miasto::testing;
using json = nlohmann::json;

namespace {

// Loads one scene with a camera, a light, two shapes and a canvas, and draws it through
// SceneRenderer into the test window. The drawer turns the scene's components into a render list
// and paint commands, which are counted, and the last captured frame is then checked by regions.
// The crate's place in the image comes from the scene's own Camera component, so the test also
// fails if that component and the renderer disagree about the projection.
class SceneRendererTest : public GlHarness {};

TEST_F(SceneRendererTest, DrawsTheScenesShapesFromItsCameraAndItsInterfaceOnTop) {
    SceneFixture f(json::array({
        {{"id", "cam"},
         {"position", {0, 6, -8}},
         {"rotation", {35, 0, 0}},
         {"components", json::array({{{"type", "Camera"}, {"clearColor", {0.1, 0.1, 0.3, 1}}}})}},
        {{"id", "sun"},
         {"rotation", {60, 30, 0}},
         {"components", json::array({{{"type", "Light"}, {"lightType", "Directional"}}})}},
        {{"id", "ground"},
         {"scale", {3, 1, 3}},
         {"components", json::array({{{"type", "MeshRenderer"}, {"shape", "Plane"}, {"color", {0.4, 0.6, 0.4, 1}}}})}},
        {{"id", "crate"},
         {"position", {0, 1, 0}},
         {"scale", {2, 2, 2}},
         {"components", json::array({{{"type", "MeshRenderer"}, {"color", {1, 0, 0, 1}}}})}},
        {{"id", "hud"},
         {"components", json::array({{{"type", "Canvas"}}})},
         {"children",
          json::array({
              {{"id", "badge"},
               {"components",
                json::array({{{"type", "RectTransform"},
                              {"anchorMin", {0, 0}},
                              {"anchorMax", {0, 0}},
                              {"pivot", {0, 0}},
                              {"sizeDelta", {256, 144}}},
                             {{"type", "Image"}, {"color", {1, 1, 0, 1}}, {"cornerRadius", 0}}})}},
          })}},
    }));
    UiPainter painter;
    // With Stretch the canvas keeps its 1280 x 720 reference size, which is exactly twice the
    // window on both axes.
    ASSERT_TRUE(painter.init({.fit = UiFit::Stretch}));
    SceneRenderer drawer(*s_renderer, painter);
    RgbaImage image;
    for (int i = 0; i < 3; ++i) {
        drawer.draw(*f.scene, {kWidth, kHeight, kWidth, kHeight}, {}, 1.0f / 60);
        // Captured before the swap, because the contents of the back buffer are undefined after
        // it. The checks below use the last of the three frames.
        image = screenshot::capture(kWidth, kHeight);
        s_window->swapBuffers();
    }
    // The ground and the crate; the camera, the light and the canvas add no items. The one paint
    // command is the badge.
    EXPECT_EQ(drawer.lastList().items.size(), 2u);
    EXPECT_EQ(drawer.lastInterface().size(), 1u);

    Camera* cam = f.component<Camera>("cam");
    ASSERT_NE(cam, nullptr);
    // The middle of the crate's near face: it is 2 deep around z = 0, so that face lies at z = -1.
    Vec3 crate = cam->worldToScreenPoint({0, 1, -1}, {float(kWidth), float(kHeight)});
    Color c = image.average(int(crate.x) - 3, int(crate.y) - 3, int(crate.x) + 4, int(crate.y) + 4);
    EXPECT_GT(c.r, 0.35f);
    EXPECT_GT(c.r, 2.5f * c.g);
    // Taken from the middle of the top edge, well to the right of the badge, which ends at pixel
    // 128.
    Color sky = image.average(kWidth / 2 - 20, 2, kWidth / 2 + 20, 8);
    EXPECT_NEAR(sky.b, 0.3f, 0.03f) << "the camera's clear colour";
    // The badge covers the top-left fifth of the window: 256 x 144 of the 1280 x 720 reference.
    Color badge = image.average(4, 4, 120, 68);
    EXPECT_GT(badge.r, 0.97f);
    EXPECT_GT(badge.g, 0.97f);
    EXPECT_LT(badge.b, 0.03f);
    // Starts 4 pixels past the badge's right edge, at 256 / 2 = 128, so a badge drawn too wide
    // would show up here.
    EXPECT_LT(image.average(132, 4, 200, 68).g, 0.9f) << "and ends at a fifth of the width";
}

}  // namespace
