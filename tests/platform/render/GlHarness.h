// A hidden window with a renderer and an interface painter, shared by the tests that read
// pixels back. Tests skip with a message when no display (nor the offscreen driver) opens.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "LeakSuppressions.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "platform/render/UiPainter.h"
#include "platform/render/Window.h"

namespace miasto::testing {

constexpr int kWidth = 640;
constexpr int kHeight = 360;

class GlHarness : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_window = std::make_unique<Window>();
        WindowConfig config;
        config.width = kWidth;
        config.height = kHeight;
        config.hidden = true;
        config.highDpi = false;
        config.vsync = false;
        config.resizable = false;
        if (!s_window->open(config)) {
            s_skipReason =
                "no display for GL tests (set DISPLAY to an X server such as Xvfb, or allow "
                "SDL_VIDEODRIVER=offscreen): " +
                s_window->error();
            s_window.reset();
            return;
        }
        keepGlDriversLoaded();
        s_renderer = std::make_unique<Renderer>();
        if (!s_renderer->init()) s_skipReason = "renderer did not start: " + s_renderer->error();
        s_ui = std::make_unique<UiPainter>();
        if (!s_ui->init()) s_skipReason = "ui painter did not start";
    }

    static void TearDownTestSuite() {
        if (s_window) keepGlDriversLoaded();
        s_ui.reset();
        s_renderer.reset();
        s_window.reset();
    }

    void SetUp() override {
        if (!s_skipReason.empty()) GTEST_SKIP() << s_skipReason;
        s_renderer->setSettings({});
    }

    // Draws the list, then whatever paintUi draws on top; returns the frame as read back.
    template <typename Paint> RgbaImage frame(const RenderList& list, Paint paintUi) {
        RgbaImage image;
        s_window->pollEvents();
        // A few frames, as the interface settles its layout and input over frames.
        for (int i = 0; i < 3; ++i) {
            s_renderer->render(list, s_window->drawableWidth(), s_window->drawableHeight());
            s_ui->beginFrame(s_window->width(), s_window->height(), s_window->drawableWidth(),
                             s_window->drawableHeight(), 1.0f / 60);
            paintUi(*s_ui);
            s_ui->endFrame();
            image = screenshot::capture(s_window->drawableWidth(), s_window->drawableHeight());
            s_window->swapBuffers();
        }
        // MIASTO_TEST_FRAMES=DIR keeps every checked frame as a PNG, for looking at by eye.
        if (const char* dir = std::getenv("MIASTO_TEST_FRAMES")) {
            const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
            screenshot::savePng(image,
                                std::string(dir) + "/" + test->test_suite_name() + "." + test->name() + "." +
                                    std::to_string(s_frameNumber++) + ".png");
        }
        return image;
    }
    RgbaImage frame(const RenderList& list) {
        return frame(list, [](UiPainter&) {});
    }

    static inline std::unique_ptr<Window> s_window;
    static inline std::unique_ptr<Renderer> s_renderer;
    static inline std::unique_ptr<UiPainter> s_ui;
    static inline std::string s_skipReason;
    static inline int s_frameNumber = 0;
};

inline float luminance(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

}  // namespace miasto::testing
