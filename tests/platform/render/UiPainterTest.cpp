// The interface drawn over a plain clear colour, checked where it was placed (the 640 x 360
// test window shows the 1280 x 720 canvas at half scale).
#include "GlHarness.h"

using namespace miasto;
using namespace miasto::testing;

namespace {

// Paints interface elements over an empty black scene and measures the captured pixels. Most tests
// pass a painting function to frame, which uses the shared painter; those that need other settings
// initialise a painter of their own and run the same sequence by hand: render the scene, begin and
// end the interface frame, capture, then swap. Coordinates given to the painter are canvas units,
// while the regions read back are window pixels, half as large unless a test sets another scale.
// With no shapes and no vignette, brightness in the image comes from the interface, which is what
// inkIn relies on.
RenderList blackScene() {
    RenderList list;
    list.camera.clearColor = Color::black();
    list.environment.vignette = 0;
    return list;
}

// Share of bright pixels in a region, and the mean x of those pixels.
struct Ink {
    float share = 0;
    float centreX = 0;
};

// Counts pixels with a luminance above 0.5, so it suits light ink on black; the end coordinates
// are exclusive. With no bright pixel the mean x is -1, which lies outside the image, and an empty
// region gives a share of 0.
Ink inkIn(const RgbaImage& image, int x0, int y0, int x1, int y1) {
    long count = 0, total = 0;
    double sumX = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            ++total;
            if (luminance(image.pixel(x, y)) > 0.5f) {
                ++count;
                sumX += x;
            }
        }
    return {total ? float(count) / float(total) : 0, count ? float(sumX / double(count)) : -1};
}

class UiPainterTest : public GlHarness {};

TEST_F(UiPainterTest, DrawsRectanglesWhereTheCanvasPlacesThemScaledToTheWindow) {
    RgbaImage image = frame(blackScene(), [](UiPainter& ui) {
        ui.rectangle({.rect = {100, 100, 200, 100}, .color = Color::yellow()});
        ui.rectangle({.rect = {800, 400, 200, 200}, .color = {0, 1, 0, 0.5f}});  // half opacity
    });
    // Read after the frame was drawn, for the scale follows from the window size given to the
    // painter: 640 / 1280 = 0.5.
    EXPECT_FLOAT_EQ(s_ui->canvasScale().x, 0.5f);
    EXPECT_FLOAT_EQ(s_ui->canvasScale().y, 0.5f);
    // Inset by 5 pixels from the rectangle's edges at 50 to 150 and 50 to 100, so that softened
    // edges do not count.
    Color yellow = image.average(55, 55, 145, 95);  // canvas (100, 100)-(300, 200) at half scale
    EXPECT_NEAR(yellow.r, 1, 0.02f);
    EXPECT_NEAR(yellow.g, 0.92f, 0.02f);
    EXPECT_LT(yellow.b, 0.05f);
    EXPECT_LT(luminance(image.average(160, 55, 200, 95)), 0.01f) << "nothing right of the rectangle";
    // Green at half opacity over black gives 0.5 * 1 + 0.5 * 0 = 0.5.
    EXPECT_NEAR(image.average(405, 205, 495, 295).g, 0.5f, 0.03f);
}

TEST_F(UiPainterTest, AlignsTextInsideItsRect) {
    struct Case {
        PaintHAlign align;
        float lo, hi;
    };  // where the ink's centre falls, share of the rect's width
    for (Case c : {Case{PaintHAlign::Left, 0.0f, 0.3f}, Case{PaintHAlign::Center, 0.4f, 0.6f},
                   Case{PaintHAlign::Right, 0.7f, 1.0f}}) {
        RgbaImage image = frame(blackScene(), [&](UiPainter& ui) {
            ui.text({.rect = {200, 200, 800, 100},
                     .text = "MIASTO",
                     .size = 64,
                     .color = Color::white(),
                     .hAlign = c.align,
                     .vAlign = PaintVAlign::Middle});
        });
        Ink inside = inkIn(image, 100, 100, 500, 150);  // the rect at half scale
        EXPECT_GT(inside.share, 0.02f) << "text is drawn";
        // The rect starts at pixel 100 and is 400 wide, so this gives 0 at its left edge and 1 at
        // its right. Without ink the centre is -1 and the result negative, which fails the lower
        // bound as well.
        float where = (inside.centreX - 100) / 400;
        EXPECT_GT(where, c.lo) << int(c.align);
        EXPECT_LT(where, c.hi) << int(c.align);
        // The rect covers rows 50 to 150 at most of what matters here; the region ends 5 rows
        // short of the text's own rect, which starts at row 100.
        EXPECT_EQ(inkIn(image, 0, 0, kWidth, 95).share, 0) << "nothing above the rect";
        EXPECT_EQ(inkIn(image, 0, 155, kWidth, kHeight).share, 0) << "nothing below the rect";
    }
}

TEST_F(UiPainterTest, WrapsLongTextAtTheRectsWidth) {
    const std::string words = "one two three four five six seven eight";
    // Two lines at size 30 measure 60, so the line height equals the text size.
    EXPECT_NEAR(s_ui->measureText("a\nb", 30).y, 60, 1e-3f);
    // Makes sure that the words cannot fit on one line of the 200-unit rect, or the checks below
    // would prove nothing about wrapping.
    EXPECT_GT(s_ui->measureText(words, 30).x, 300);
    RgbaImage image = frame(blackScene(), [&](UiPainter& ui) {
        ui.text({.rect = {100, 100, 200, 400}, .text = words, .size = 30, .color = Color::white()});
    });
    EXPECT_EQ(inkIn(image, 152, 40, kWidth, kHeight).share, 0) << "no line runs past the rect";
    // A line is 30 units or 15 pixels high and the text starts at row 50, so the third line covers
    // rows 80 to 95.
    EXPECT_GT(inkIn(image, 50, 81, 150, 95).share, 0.02f) << "the text went on to a third line";
}

TEST_F(UiPainterTest, DrawsIconsAndPartlyFilledBars) {
    RgbaImage image = frame(blackScene(), [](UiPainter& ui) {
        ui.image({.rect = {100, 100, 400, 40}, .color = Color::red(), .fill = 0.25f});
        ui.image({.rect = {600, 100, 100, 100}, .color = Color::white(), .icon = PaintIcon::Circle});
        ui.image({.rect = {800, 100, 100, 100}, .color = Color::white(), .icon = PaintIcon::Star});
    });
    // The bar spans pixels 50 to 250, and a quarter of those 200 ends at 100. The two samples stop
    // 2 pixels short of that edge on either side.
    EXPECT_GT(image.average(52, 52, 98, 68).r, 0.95f) << "the filled quarter of the bar";
    EXPECT_LT(image.average(102, 52, 250, 68).r, 0.01f) << "the empty rest";
    // The icon's rect at half scale, exactly, since the share is compared with the area of a disc
    // that touches all four sides.
    Ink circle = inkIn(image, 300, 50, 350, 100);
    EXPECT_NEAR(circle.share, 3.14159f / 4, 0.06f) << "a disc fills pi/4 of its square";
    Ink star = inkIn(image, 400, 50, 450, 100);
    EXPECT_GT(star.share, 0.15f);
    EXPECT_LT(star.share, circle.share * 0.7f) << "a star is thinner than a disc";
}

TEST_F(UiPainterTest, ClicksAButtonWithTheMouseOrATouch) {
    struct Case {
        const char* name;
        std::vector<WindowEvent> press;
    };
    // Mouse positions are window pixels: (150, 75) is (300, 150) on the canvas, the middle of the
    // button below.
    WindowEvent down{.type = WindowEventType::MouseDown, .x = 150, .y = 75, .button = 1};
    WindowEvent up{.type = WindowEventType::MouseUp, .x = 150, .y = 75, .button = 1};
    // Touch positions are shares of the window's size, so the same spot is divided by the width
    // and height.
    WindowEvent touchDown{
        .type = WindowEventType::TouchDown, .x = 150.0f / kWidth, .y = 75.0f / kHeight, .fingerId = 7};
    WindowEvent touchUp{.type = WindowEventType::TouchUp, .x = 150.0f / kWidth, .y = 75.0f / kHeight, .fingerId = 7};
    // Canvas position (800, 600), well outside the button.
    WindowEvent away{.type = WindowEventType::MouseDown, .x = 400, .y = 300, .button = 1};
    WindowEvent awayUp{.type = WindowEventType::MouseUp, .x = 400, .y = 300, .button = 1};
    struct Expect {
        const char* name;
        std::vector<WindowEvent> events;
        int clicks;
    };
    const Expect cases[] = {
        {"mouse", {down, up}, 1},
        {"touch", {touchDown, touchUp}, 1},
        {"elsewhere", {away, awayUp}, 0},
    };
    PaintButton button{.id = "buy", .rect = {200, 100, 200, 100}, .label = "Buy"};
    for (const Expect& c : cases) {
        int clicks = 0;
        // One frame passes before the events, so the button has already been shown when the press
        // arrives. Clicks are summed over all six frames, which allows for a click reported late
        // and still catches one reported twice.
        for (int f = 0; f < 6; ++f) {
            if (f == 1)
                for (const WindowEvent& e : c.events) s_ui->handleEvent(e);  // press and release in one frame
            s_ui->beginFrame(kWidth, kHeight, kWidth, kHeight, 1.0f / 60);
            clicks += s_ui->button(button).clicked ? 1 : 0;
            s_ui->endFrame();
        }
        EXPECT_EQ(clicks, c.clicks) << c.name;
    }
    // A button that takes no input is never clicked.
    button.interactable = false;
    int clicks = 0;
    for (int f = 0; f < 4; ++f) {
        if (f == 1) {
            s_ui->handleEvent(down);
            s_ui->handleEvent(up);
        }
        s_ui->beginFrame(kWidth, kHeight, kWidth, kHeight, 1.0f / 60);
        clicks += s_ui->button(button).clicked ? 1 : 0;
        s_ui->endFrame();
    }
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiPainterTest, FitsTheCanvasToWindowsOfOtherShapes) {
    struct Case {
        UiFit fit;
        int w, h;
        Vec2 canvas, scale;
    };
    // Expand takes the smaller of the two axis scales for both axes and lets the canvas grow: 640
    // x 480 gives min(0.5, 0.667) = 0.5 and a canvas of 1280 x 960. Stretch keeps the canvas at
    // 1280 x 720 and scales the axes separately: 1600 / 1280 = 1.25 across and 720 / 720 = 1 down.
    const Case cases[] = {
        {UiFit::Expand, 1600, 720, {1600, 720}, {1, 1}},
        {UiFit::Expand, 640, 480, {1280, 960}, {0.5f, 0.5f}},
        {UiFit::Stretch, 1600, 720, {1280, 720}, {1.25f, 1}},
        {UiFit::Stretch, 640, 480, {1280, 720}, {0.5f, 480.0f / 720}},
    };
    for (const Case& c : cases) {
        UiPainter painter;
        ASSERT_TRUE(painter.init({.fit = c.fit}));
        // The sizes are handed in here and need not match the real window; the canvas size and
        // scale are read once the frame has begun.
        painter.beginFrame(c.w, c.h, c.w, c.h, 1.0f / 60);
        EXPECT_FLOAT_EQ(painter.canvasSize().x, c.canvas.x) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(painter.canvasSize().y, c.canvas.y) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(painter.canvasScale().x, c.scale.x) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(painter.canvasScale().y, c.scale.y) << c.w << "x" << c.h;
        painter.endFrame();
    }
}

TEST_F(UiPainterTest, AStretchedCanvasPlacesRectanglesByEachAxisScale) {
    UiPainter stretched;
    ASSERT_TRUE(stretched.init({.referenceSize = {320, 90}, .fit = UiFit::Stretch}));  // 2x across, 4x down
    // The scene is rendered first, because its clear colour would otherwise cover the rectangle.
    s_renderer->render(blackScene(), kWidth, kHeight);
    stretched.beginFrame(kWidth, kHeight, kWidth, kHeight, 1.0f / 60);
    stretched.rectangle({.rect = {10, 10, 20, 10}, .color = Color::white()});
    stretched.endFrame();
    RgbaImage image = screenshot::capture(kWidth, kHeight);
    s_window->swapBuffers();
    // Using the horizontal scale on both axes would put the rectangle at rows 20 to 40, outside
    // this sample.
    EXPECT_GT(luminance(image.average(22, 42, 58, 78)), 0.98f) << "inside (20, 40)-(60, 80)";
    EXPECT_LT(luminance(image.average(22, 82, 58, 100)), 0.01f) << "below it";
    EXPECT_LT(luminance(image.average(62, 42, 80, 78)), 0.01f) << "right of it";
}

TEST_F(UiPainterTest, FallsBackToTheBuiltInFontWhenTheFileIsMissing) {
    EXPECT_TRUE(s_ui->usesTrueTypeFont()) << "the game's font comes from fonts-dejavu-core";
    UiPainter fallback;
    // A missing font file must not make init fail; the painter reports through usesTrueTypeFont
    // which kind of font it ended up with.
    ASSERT_TRUE(fallback.init({.fontPath = "no/such/font.ttf"}));
    EXPECT_FALSE(fallback.usesTrueTypeFont());
    s_renderer->render(blackScene(), kWidth, kHeight);
    fallback.beginFrame(kWidth, kHeight, kWidth, kHeight, 1.0f / 60);
    fallback.text({.rect = {100, 100, 600, 100}, .text = "FALLBACK", .size = 48, .color = Color::white()});
    fallback.endFrame();
    RgbaImage image = screenshot::capture(kWidth, kHeight);
    s_window->swapBuffers();
    // The rect at half scale. A small share is enough, since the point is that the built-in font
    // draws visible letters at all.
    EXPECT_GT(inkIn(image, 50, 50, 350, 100).share, 0.015f);
}

}  // namespace
