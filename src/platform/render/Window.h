// The game's window: an SDL2 window with an OpenGL 3.3 core context (functions through
// libepoxy), and the event pump that turns SDL events into WindowEvents. With no display it
// falls back to SDL's offscreen driver (EGL), so screenshots work on machines without X.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/WindowEvent.h"

namespace miasto {

struct WindowConfig {
    std::string title = "miasto";
    int width = 1280;  // points
    int height = 720;  // points
    bool resizable = true;
    bool fullscreen = false;  // borderless, at the desktop's size
    bool vsync = true;
    bool highDpi = true;                 // a drawable at the display's pixel density
    bool hidden = false;                 // no window on screen (tests, screenshots)
    bool allowOffscreenFallback = true;  // try SDL's offscreen driver when no display opens
};

class Window {
public:
    using EventHandler = std::function<void(const WindowEvent&)>;

    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window and makes its GL context current. On failure returns false, and error()
    // says why (no display, no GL 3.3); the Window then stays closed and harmless.
    bool open(const WindowConfig& config);
    void close();
    bool isOpen() const;
    const std::string& error() const { return m_error; }
    // The window opened but the driver gave no OpenGL 3.3 core context (an old driver or card).
    bool openGlMissing() const { return m_openGlMissing; }
    // The context is drawn by the CPU (llvmpipe, softpipe and the like).
    bool softwareRenderer() const;
    std::string videoDriver() const;  // "x11", "wayland", "offscreen", ...
    std::string glRenderer() const;   // the GL_RENDERER string of the context

    // Drains SDL's queue: each event goes to the handler, if set, and into the queue that
    // takeEvents() empties. Controllers are opened as they are plugged in.
    void pollEvents();
    void setEventHandler(EventHandler handler) { m_handler = std::move(handler); }
    std::vector<WindowEvent> takeEvents();
    bool quitRequested() const { return m_quitRequested; }
    void requestQuit() { m_quitRequested = true; }

    void makeCurrent();
    void swapBuffers();
    bool setVsync(bool on);  // false when the driver refuses
    void setFullscreen(bool on);
    bool isFullscreen() const;
    void toggleFullscreen() { setFullscreen(!isFullscreen()); }
    void setTitle(const std::string& title);

    int width() const;  // points
    int height() const;
    int drawableWidth() const;  // pixels; differs from width() on high-density displays
    int drawableHeight() const;
    void resize(int width, int height);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    EventHandler m_handler;
    std::vector<WindowEvent> m_queue;
    std::string m_error;
    bool m_openGlMissing = false;
    bool m_quitRequested = false;
};

}  // namespace miasto
