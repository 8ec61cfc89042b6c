/*
 * Runs the engine in a window: open() brings up the window, renderer, painter and sound and hooks
 * into the engine, then step() advances one frame at a time through a driver. Before each frame
 * the runner judges the last frame's time, polls events into the input and applies changed
 * settings; the engine calls drawFrame() through onDraw; after the frame, sounds are played and
 * the buffers swapped. Settings and bindings are compared by revision, so unchanged ones cost
 * nothing. m_done ends the run, after a screenshot or a time limit.
 */
#include "platform/window/WindowedRunner.h"
#include "platform/core/Log.h"

#include <fmt/format.h>

#include <chrono>
#include <optional>

#include "platform/audio/backend/AudioDevice.h"
#include "platform/audio/backend/ClipLibrary.h"
#include "platform/audio/backend/Mixer.h"
#include "platform/audio/backend/SoundPlayer.h"
#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Screenshot.h"
#include "platform/render/UiPainter.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace miasto {

using Clock = std::chrono::steady_clock;

// The order of the members matters: scene is built from renderer and painter, and sounds from
// mixer and clips, so those come first. The clock stands before the driver that runs on it, so the
// driver is destroyed first.
struct WindowedRunner::Impl {
    Renderer renderer;
    UiPainter painter;
    SceneRenderer scene{renderer, painter};
    ClipLibrary clips;
    Mixer mixer;
    AudioDevice device;
    SoundPlayer sounds{mixer, clips};
    Clock::time_point started, lastFrame;
    // For step(): the runner's own driver, made on the first step.
    std::unique_ptr<FrameClock> clock;
    std::optional<FrameDriver> driver;
};

WindowedRunner::WindowedRunner(Engine& engine, WindowedOptions options)
    : m_engine(engine),
      m_options(std::move(options)),
      m_impl(std::make_unique<Impl>()) {}

// The engine outlives the runner, so the callbacks that capture this are cleared first. The sound
// device closes while its mixer still exists, and the painter and renderer shut down before the
// window that they draw in.
WindowedRunner::~WindowedRunner() {
    if (m_engine.onDraw) m_engine.onDraw = nullptr;
    m_engine.onSceneLoaded = nullptr;
    m_impl->device.close();
    m_impl->painter.shutdown();
    m_impl->renderer.shutdown();
    m_window.close();
}

SceneRenderer& WindowedRunner::sceneRenderer() { return m_impl->scene; }
Renderer& WindowedRunner::renderer() { return m_impl->renderer; }
ClipLibrary& WindowedRunner::clips() { return m_impl->clips; }
Mixer& WindowedRunner::mixer() { return m_impl->mixer; }

// On failure returns false with the reason in m_error, and run() logs it. The engine's callbacks
// are set only after the window, renderer and painter have started.
bool WindowedRunner::open() {
    if (!m_window.open(m_options.window)) {
        if (m_window.openGlMissing())
            m_error = "the graphics driver cannot draw the game: it needs OpenGL 3.3, and here " + m_window.error() +
                ".\nTry updating the graphics drivers; or play with software rendering (slower), started as\n"
                "  LIBGL_ALWAYS_SOFTWARE=1 miasto";
        else
            m_error = "no window: " + m_window.error();
        return false;
    }
    if (!m_impl->renderer.init()) {
        m_error = m_impl->renderer.error();
        return false;
    }
    // The interface lays itself out in its fixed reference and takes pointer events stretched to
    // the window; the painter stretches the same way, so what is drawn is where it is clicked.
    UiSettings ui{.fit = UiFit::Stretch};
    if (!m_options.fontPath.empty()) ui.fontPath = m_options.fontPath;
    if (!m_impl->painter.init(ui)) {
        m_error = "the interface painter did not start";
        return false;
    }
    // The window opened as the settings say (its owner put them into the window's config);
    // later changes are applied as they come.
    m_fullscreenApplied = m_engine.userSettings().values().windowMode == WindowMode::Fullscreen;
    m_vsyncApplied = m_engine.userSettings().values().vsync;
    // Automatic counts as already applied, so applySettings() calls applyQuality() at first only
    // when the player has chosen another preset.
    m_qualityApplied = int(QualityPreset::Automatic);
    if (m_window.softwareRenderer()) {
        // Drawn by the CPU: let the game find what the machine can hold.
        SettingsFile& settings = m_engine.userSettings();
        if (settings.values().quality != QualityPreset::Automatic) {
            logging::info(
                fmt::format("quality: {} draws in software; starting with automatic quality", m_window.glRenderer()));
            settings.values().quality = QualityPreset::Automatic;
            settings.changed();
        }
    }
    m_impl->clips.addBuiltIns();
    if (m_options.sound) m_impl->device.open(m_impl->mixer);
    m_window.setEventHandler([this](const WindowEvent& e) {
        if (e.type == WindowEventType::Quit) m_engine.quit();
        if (e.type == WindowEventType::FocusLost) m_input.releaseAll(m_engine.input());
        // Checked before the input router sees the event, because handling it may end the capture:
        // while a new key is awaited, the fullscreen key can be bound without also switching the
        // window.
        if (e.type == WindowEventType::KeyDown && !e.repeat && e.keyName == m_input.bindings().fullscreenKey &&
            m_engine.input().capturing() == Input::Capture::None) {
            SettingsFile& settings = m_engine.userSettings();
            // Only the setting changes here; applySettings() switches the window. The choice goes
            // by the window's actual state.
            settings.values().windowMode = m_window.isFullscreen() ? WindowMode::Windowed : WindowMode::Fullscreen;
            settings.changed();
        }
        m_input.handle(e, m_engine.input());
    });
    applyBindings();
    m_engine.onDraw = [this] { drawFrame(); };
    m_engine.onSceneLoaded = [this](Scene&) { m_impl->sounds.stopAll(); };
    m_impl->started = m_impl->lastFrame = Clock::now();
    return true;
}

// Without a scene nothing is drawn or counted, so screenshotFrame counts drawn frames only.
// Without a UiSystem the pointer keeps its default position and nothing has the focus.
void WindowedRunner::drawFrame() {
    Scene* scene = m_engine.scene();
    if (!scene) return;
    FrameSize size{m_window.width(), m_window.height(), m_window.drawableWidth(), m_window.drawableHeight()};
    const Input& in = m_engine.input();
    InterfacePointer pointer;
    if (UiSystem* ui = scene->system<UiSystem>()) {
        pointer.position = ui->toReference(in.pointerPosition());
        pointer.focused = ui->focused();
    }
    pointer.held = in.pointerHeld();
    m_impl->scene.setNotice(m_engine.notices().current());
    m_impl->scene.draw(*scene, size, pointer, m_frameDt);
    ++m_framesDrawn;
    // The frame is saved when its turn comes, or earlier when the game is about to quit.
    const bool last = m_framesDrawn >= m_options.screenshotFrame || m_engine.quitRequested();
    if (!m_options.screenshotPath.empty() && !m_screenshotSaved && last) {
        // Read back before the swap: the back buffer still holds this frame.
        RgbaImage image = screenshot::capture(size.drawableWidth, size.drawableHeight);
        m_screenshotSaved = screenshot::savePng(image, m_options.screenshotPath);
        m_screenshotFailed = !m_screenshotSaved;
        if (m_screenshotFailed) logging::error(fmt::format("screenshot: could not write {}", m_options.screenshotPath));
        // The run ends even when the file could not be written; m_screenshotFailed then makes
        // run() return 1.
        m_done = true;
    }
}

void WindowedRunner::saveScreenshotNow() {
    // Does nothing when the picture is already saved, and a failed write is not tried again.
    if (m_options.screenshotPath.empty() || m_screenshotSaved || m_screenshotFailed) return;
    m_options.screenshotFrame = 0;  // this frame is the one
    drawFrame();
}

std::unique_ptr<FrameClock> WindowedRunner::makeClock() const {
    // A frame saved to a file is taken at the steady pace of a smooth run, whatever the machine.
    if (!m_options.screenshotPath.empty()) return std::make_unique<FixedClock>(1.0f / 60.0f);
    return std::make_unique<RealClock>(m_options.maxFrameTime);
}

FrameHooks WindowedRunner::hooks() {
    FrameHooks h;
    h.stopped = [this] { return m_done; };
    h.beforeFrame = [this](float dt) { beforeFrame(dt); };
    h.afterFrame = [this] { afterFrame(); };
    h.ending = [this] { saveScreenshotNow(); };
    return h;
}

void WindowedRunner::beforeFrame(float dt) {
    m_frameDt = dt;
    const Clock::time_point now = Clock::now();
    // Measured apart from dt, which may come from a fixed clock and then says nothing about the
    // machine's real speed.
    const float sinceLast = std::chrono::duration<float>(now - m_impl->lastFrame).count();
    m_impl->lastFrame = now;
    // Judged on the whole of the last frame: the software rasteriser does most of its work
    // during and after the swap, not while the frame's calls are made.
    if (m_framesDrawn > 0) adaptQuality(sinceLast);

    // Comes before polling, since the router scales touch positions by this size as the events
    // arrive.
    m_input.setWindowSize(m_window.width(), m_window.height());
    m_window.pollEvents();
    m_window.takeEvents();  // already handed over through the handler
    if (Scene* scene = m_engine.scene())
        if (UiSystem* ui = scene->system<UiSystem>())
            ui->setScreenSize(float(m_window.width()), float(m_window.height()));
    // Follows polling, so that a setting changed by an event need not wait for another frame.
    applySettings();
}

void WindowedRunner::afterFrame() {
    // The engine has read the input by now, so touch beginnings and ends can be dropped.
    m_input.frameSampled();
    m_impl->sounds.apply(m_engine.audio().takePending());
    m_window.swapBuffers();
    // Measured in real time from open(); zero or less means no limit.
    if (m_options.maxSeconds > 0 &&
        std::chrono::duration<double>(Clock::now() - m_impl->started).count() >= m_options.maxSeconds)
        m_done = true;
}

bool WindowedRunner::step() {
    // Built on the first step rather than in the constructor, so the clock is chosen from the
    // options as they stand then.
    if (!m_impl->driver) {
        m_impl->clock = makeClock();
        m_impl->driver.emplace(m_engine, *m_impl->clock, nullptr, FrameLimits{.untilQuit = true});
        m_impl->driver->setHooks(hooks());
    }
    // The driver steps before the flags are read, so a call made after the end still reaches it;
    // run() relies on this for its final step.
    return m_impl->driver->step() && !m_done && !m_engine.quitRequested();
}

void WindowedRunner::applyBindings() {
    const BindingsFile& file = m_engine.bindings();
    if (file.revision() == m_bindingsApplied) return;
    m_bindingsApplied = file.revision();
    m_input.bindings() = file.values();
    // The new bindings may move a button to another key, so the prompts must be named again.
    m_input.publishGlyphs(m_engine.input());
}

void WindowedRunner::applySettings() {
    applyBindings();
    const SettingsFile& file = m_engine.userSettings();
    if (file.revision() == m_settingsApplied) return;
    m_settingsApplied = file.revision();
    const UserSettings& s = file.values();
    Mixer& mixer = m_impl->mixer;
    mixer.setMasterVolume(s.masterVolume);
    mixer.setBusVolume(MixBus::Music, s.musicVolume);
    mixer.setBusVolume(MixBus::Effects, s.effectsVolume);
    // The Engine bus has no setting of its own and follows the effects volume.
    mixer.setBusVolume(MixBus::Engine, s.effectsVolume);
    const bool fullscreen = s.windowMode == WindowMode::Fullscreen;
    // The window is touched only when the value differs, so moving a volume slider does not set
    // its mode again.
    if (fullscreen != m_fullscreenApplied) m_window.setFullscreen(fullscreen);
    m_fullscreenApplied = fullscreen;
    if (s.vsync != m_vsyncApplied) m_window.setVsync(s.vsync);
    m_vsyncApplied = s.vsync;
    RectTransform::uiScale = s.uiScale;
    // The player's render scale matters only with a fixed preset; under Automatic the ladder picks
    // the scale, so a changed value applies nothing.
    if (int(s.quality) != m_qualityApplied ||
        (s.quality != QualityPreset::Automatic && s.renderScale != m_renderScaleApplied))
        applyQuality();
}

void WindowedRunner::applyQuality() {
    const UserSettings& s = m_engine.userSettings().values();
    // Noted before the screenshot check, so that applySettings() does not ask for the same values
    // again.
    m_qualityApplied = int(s.quality);
    m_renderScaleApplied = s.renderScale;
    // A screenshot is always taken at full quality.
    if (!m_options.screenshotPath.empty()) return;
    // Starts from the renderer's current settings, so whatever the quality does not cover is kept.
    RendererSettings r = m_impl->renderer.settings();
    m_options.adaptiveQuality = s.quality == QualityPreset::Automatic;
    if (m_options.adaptiveQuality) {
        // A new ladder starts at its top step, 1024 px shadows at full scale, and ignores its
        // first 30 frames.
        m_quality = QualityLadder();
        r = m_quality.apply(r);
    } else {
        // Low turns shadows off, High draws them at 1024, and a preset that is neither keeps them
        // at 512.
        r.shadows = s.quality != QualityPreset::Low;
        r.shadowMapSize = s.quality == QualityPreset::High ? 1024 : 512;
        r.renderScale = s.renderScale;
    }
    logging::info(fmt::format("quality: {}", SettingsFile::name(s.quality)));
    m_impl->renderer.setSettings(r);
}

void WindowedRunner::adaptQuality(float frameSeconds) {
    // A screenshot is always taken at full quality.
    if (!m_options.adaptiveQuality || !m_options.screenshotPath.empty()) return;
    // True only when the step has changed. If 30 judged frames average 20 ms, over the limit of
    // about 17.5 ms, the top step gives way to step 1 of 6, with 512 px shadows.
    if (!m_quality.frame(frameSeconds)) return;
    Renderer& renderer = m_impl->renderer;
    renderer.setSettings(m_quality.apply(renderer.settings()));
    logging::info(fmt::format("quality: frames took {:.1f} ms; now step {} of {}: {}",
                              m_quality.lastWindowSeconds() * 1000, m_quality.level(), m_quality.levels() - 1,
                              m_quality.current().describe()));
}

// Returns 1 when the window could not open or the screenshot could not be saved, otherwise 0. A
// window already opened by the caller is used as it is.
int WindowedRunner::run() {
    if (!m_window.isOpen() && !open()) {
        logging::error(m_error);
        return 1;
    }
    while (step()) {}
    m_impl->driver->step();  // ends the driver's run: a last screenshot when one is still due
    return screenshotFailed() ? 1 : 0;
}

}  // namespace miasto
