// The 3D scene drawn offscreen below the window's resolution and stretched onto it: the frame
// keeps the window's size and shows the same scene, and the interface stays sharp on top.
#include "GlHarness.h"

using namespace miasto;
using namespace miasto::testing;

namespace {

// Draws a small scene of a ground plane and two boxes at several render scales and compares
// regions of the frames read back with those at full size. The frameAt helper sets the scale on
// the suite's shared renderer and then draws the scene with a yellow band over it, so the stats
// read afterwards belong to that frame. A second test checks the range the scale is held to and
// that full size returns after a scaled frame.
const Color kSky{0.40f, 0.60f, 0.90f, 1};

RenderList boxOnGround() {
    RenderList list;
    list.camera.position = {0, 5, -8};
    list.camera.rotation = Quat::lookRotation(Vec3{0, 0.5f, 0} - list.camera.position);
    list.camera.clearColor = kSky;
    // No vignette, because the sky is sampled near a corner of the window and compared with kSky
    // itself.
    list.environment.vignette = 0;
    list.lights.push_back({.type = LightType::Directional, .direction = {1, -1, 0.2f}, .intensity = 1});
    list.items.push_back({.shape = ShapeKind::Plane, .world = Mat4::scale({4, 1, 4}), .color = {0.5f, 0.5f, 0.5f, 1}});
    // Red on the right of the view, green on the left.
    list.items.push_back({.shape = ShapeKind::Box,
                          .world = Mat4::trs({1.5f, 1, 0}, Quat::identity(), {2, 2, 2}),
                          .color = Color::red()});
    list.items.push_back({.shape = ShapeKind::Box,
                          .world = Mat4::trs({-1.5f, 1, 0}, Quat::identity(), {2, 2, 2}),
                          .color = Color::green()});
    return list;
}

// Compares red, green and blue one by one and leaves alpha out.
void expectNear(Color a, Color b, float tolerance, const std::string& what) {
    EXPECT_NEAR(a.r, b.r, tolerance) << what;
    EXPECT_NEAR(a.g, b.g, tolerance) << what;
    EXPECT_NEAR(a.b, b.b, tolerance) << what;
}

class RenderScaleTest : public GlHarness {
protected:
    // Starts from default settings, so nothing but the scale differs between two calls with the
    // same list.
    RgbaImage frameAt(float scale, const RenderList& list) {
        RendererSettings settings;
        settings.renderScale = scale;
        s_renderer->setSettings(settings);
        return frame(list, [](UiPainter& ui) {
            ui.rectangle({.rect = {0, 0, 640, 100}, .color = Color::yellow()});  // the left half of a top band
        });
    }
};

TEST_F(RenderScaleTest, AScaledSceneFillsTheWholeWindowWithTheSamePicture) {
    const RenderList list = boxOnGround();
    const RgbaImage full = frameAt(1, list);
    ASSERT_EQ(s_renderer->stats().sceneWidth, kWidth);
    struct Region {
        const char* name;
        int x0, y0, x1, y1;
    };
    // In window pixels, which hold at any scale because the frame keeps its size. The sky patch is
    // at the far right, clear of the yellow band.
    const Region regions[] = {
        {"sky", kWidth - 80, 5, kWidth, 40},
        {"red box", 355, 160, 395, 200},
        {"green box", 240, 160, 280, 200},
        {"ground", 300, 320, 340, 350},
    };
    for (float scale : {0.75f, 0.5f, 0.3f}) {
        const RgbaImage image = frameAt(scale, list);
        const std::string at = "scale " + std::to_string(scale);
        ASSERT_EQ(image.width, kWidth) << at;
        ASSERT_EQ(image.height, kHeight) << at;
        // The scene's own target shrinks while the image does not: at 0.3 it is 192 by 108 pixels
        // inside a 640 by 360 frame.
        EXPECT_EQ(s_renderer->stats().sceneWidth, int(std::lround(kWidth * scale))) << at;
        EXPECT_EQ(s_renderer->stats().sceneHeight, int(std::lround(kHeight * scale))) << at;
        for (const Region& r : regions)
            expectNear(image.average(r.x0, r.y0, r.x1, r.y1), full.average(r.x0, r.y0, r.x1, r.y1), 0.04f,
                       at + " " + r.name);
        // The interface is drawn at the window's own resolution: its edge stays a sharp step.
        expectNear(image.average(0, 0, 318, 48), Color::yellow(), 0.01f, at + " band");
        // The band's 640 by 100 units cover 320 by 50 pixels here, so column 323 is just past its
        // edge. Blue tells the two apart, being low in yellow and high in the sky. An interface
        // scaled with the scene would smear this step.
        EXPECT_GT(std::abs(image.pixel(323, 20).b - Color::yellow().b), 0.5f) << at << " past the band";
    }
    // Without these two checks, boxes missing from both frames would still compare as equal.
    EXPECT_GT(full.average(355, 160, 395, 200).r, 0.35f) << "the red box is where the regions expect it";
    EXPECT_GT(full.average(240, 160, 280, 200).g, 0.35f) << "the green box is where the regions expect it";
}

TEST_F(RenderScaleTest, TheScaleIsKeptInItsRangeAndFullSizeComesBack) {
    struct Case {
        float asked, kept;
    };
    // Too low rises to 0.25 and too high drops to 1. NaN needs its own case, since comparisons
    // with it are false and a plain clamp would let it through.
    for (Case c : {Case{0.1f, 0.25f}, Case{2, 1}, Case{NAN, 1}, Case{0.6f, 0.6f}}) {
        RendererSettings settings;
        settings.renderScale = c.asked;
        s_renderer->setSettings(settings);
        EXPECT_FLOAT_EQ(s_renderer->settings().renderScale, c.kept) << c.asked;
    }
    // A half-size frame comes first, so that the next one has to grow the scene back from 320
    // pixels wide.
    frameAt(0.5f, boxOnGround());
    EXPECT_EQ(s_renderer->stats().sceneWidth, kWidth / 2);
    const RgbaImage image = frameAt(1, boxOnGround());
    EXPECT_EQ(s_renderer->stats().sceneWidth, kWidth);
    EXPECT_EQ(s_renderer->stats().sceneHeight, kHeight);
    expectNear(image.average(kWidth - 80, 5, kWidth, 40), kSky, 0.02f, "sky after going back to full size");
}

}  // namespace
