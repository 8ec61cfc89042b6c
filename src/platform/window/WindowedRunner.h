// The game in a window: around each frame the engine's frame driver runs, it takes the window's
// events into the game's input, draws the scene and its interface when the engine asks, plays the
// frame's sounds and shows the frame. Frame times are the real time that passed (a steady 1/60 s
// while a screenshot is taken). With a screenshot path it saves a frame as PNG after a few frames
// and stops.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/FrameClock.h"
#include "platform/engine/FrameDriver.h"
#include "platform/render/Window.h"
#include "platform/window/InputRouter.h"
#include "platform/window/QualityLadder.h"

namespace miasto {

class Engine;
class Renderer;
class SceneRenderer;
class ClipLibrary;
class Mixer;

struct WindowedOptions {
    WindowConfig window;
    std::string screenshotPath;     // save a frame here, then stop
    std::string fontPath;           // the interface font; empty for the system's
    uint64_t screenshotFrame = 30;  // the frame saved: the interface and effects settle first
    double maxSeconds = 0;          // stop after this much real time; 0 runs until the game quits
    bool sound = true;              // false: no sound device (the sounds are still consumed)
    float maxFrameTime = 0.1f;      // a longer gap (a dragged window, a breakpoint) counts as this
    bool adaptiveQuality = true;    // step quality down when frames take longer than 1/55 s (never for a screenshot)
};

class WindowedRunner {
public:
    WindowedRunner(Engine& engine, WindowedOptions options);
    ~WindowedRunner();
    WindowedRunner(const WindowedRunner&) = delete;
    WindowedRunner& operator=(const WindowedRunner&) = delete;

    // Opens the window, the renderer, the interface painter and the sound device; false with
    // error() when no window opens. No sound device is not an error: the game is silent.
    bool open();
    // The runner's part of every frame, for a frame driver; and the clock its frames run by.
    FrameHooks hooks();
    std::unique_ptr<FrameClock> makeClock() const;
    // Frames until the game quits, the window closes, the screenshot is saved or the time limit
    // passes. 0 on a normal end; 1 when the window did not open or the screenshot was not written.
    int run();
    bool step();  // one frame through the runner's own driver; false once the run has ended
    bool screenshotFailed() const {
        return m_screenshotFailed || (!m_options.screenshotPath.empty() && !m_screenshotSaved);
    }
    const std::string& error() const { return m_error; }

    InputRouter& input() { return m_input; }
    Window& window() { return m_window; }
    SceneRenderer& sceneRenderer();
    Renderer& renderer();
    ClipLibrary& clips();
    Mixer& mixer();
    uint64_t framesDrawn() const { return m_framesDrawn; }
    // A script that runs longer than the planned frame moves the screenshot to its end.
    void setScreenshotFrame(uint64_t frame) { m_options.screenshotFrame = frame; }
    bool screenshotSaved() const { return m_screenshotSaved; }
    // Draws the scene as it stands and saves it, when a screenshot is asked for and not yet saved:
    // for a run that ends between frames (a script's quit, a frame or time limit).
    void saveScreenshotNow();
    const QualityLadder& quality() const { return m_quality; }

private:
    struct Impl;
    void beforeFrame(float dt);
    void afterFrame();
    void drawFrame();
    void adaptQuality(float frameSeconds);
    void applySettings();  // the player's settings, once after each change
    void applyBindings();  // the player's keys and controller buttons, likewise
    void applyQuality();

    Engine& m_engine;
    WindowedOptions m_options;
    Window m_window;
    InputRouter m_input;
    std::unique_ptr<Impl> m_impl;
    std::string m_error;
    uint64_t m_framesDrawn = 0;
    bool m_screenshotSaved = false;
    bool m_screenshotFailed = false;
    bool m_done = false;
    float m_frameDt = 0;
    QualityLadder m_quality;
    uint64_t m_settingsApplied = 0;
    uint64_t m_bindingsApplied = 0;
    bool m_fullscreenApplied = false;
    bool m_vsyncApplied = true;
    int m_qualityApplied = -1;
    float m_renderScaleApplied = 1;
};

}  // namespace miasto
