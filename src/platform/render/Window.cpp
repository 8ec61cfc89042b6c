/*
 * Opens an SDL window with an OpenGL 3.3 core context and turns SDL's events into plain
 * WindowEvents. open() closes whatever was open, makes one attempt through Impl::tryOpen, may make
 * a second with the offscreen driver, and then sets vsync. Impl holds the SDL handles; its window
 * pointer is what isOpen() tests, and the methods that touch the window check that first.
 * pollEvents() translates SDL's queue, passing what it keeps to the handler and then to m_queue,
 * which takeEvents() or close() empties.
 */
#include "platform/render/Window.h"
#include "platform/core/Log.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <map>

namespace miasto {

namespace {

// Init and quit share this mask because SDL counts references per subsystem: a mismatch would
// leave one running or stop one that is still in use elsewhere.
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS;

std::string lowerCase(std::string s) {
    // std::tolower needs a value that fits unsigned char. A plain char may be negative for a
    // non-ASCII byte of a key name, which would be undefined behaviour.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

ControllerButton toButton(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return ControllerButton::A;
        case SDL_CONTROLLER_BUTTON_B: return ControllerButton::B;
        case SDL_CONTROLLER_BUTTON_X: return ControllerButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return ControllerButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK: return ControllerButton::Back;
        case SDL_CONTROLLER_BUTTON_GUIDE: return ControllerButton::Guide;
        case SDL_CONTROLLER_BUTTON_START: return ControllerButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return ControllerButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return ControllerButton::RightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return ControllerButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return ControllerButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return ControllerButton::DPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return ControllerButton::DPadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return ControllerButton::DPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return ControllerButton::DPadRight;
        // A button without a counterpart here still produces an event, as Other.
        default: return ControllerButton::Other;
    }
}

ControllerAxis toAxis(Uint8 a) {
    switch (a) {
        case SDL_CONTROLLER_AXIS_LEFTX: return ControllerAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY: return ControllerAxis::LeftY;
        case SDL_CONTROLLER_AXIS_RIGHTX: return ControllerAxis::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY: return ControllerAxis::RightY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return ControllerAxis::TriggerLeft;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return ControllerAxis::TriggerRight;
        default: return ControllerAxis::Other;
    }
}

}  // namespace

// The SDL handles and the steps that create and release them. A null window means closed, and
// sdlStarted pairs one successful init with one quit.
struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool sdlStarted = false;
    // Keyed by instance id, which stays with a controller while it is plugged in. Each entry owns
    // one open handle, closed on removal or in shutdown().
    std::map<SDL_JoystickID, SDL_GameController*> controllers;

    // One attempt with whichever video driver SDL picks (or the hint names).
    bool glMissing = false;

    bool tryOpen(const WindowConfig& config, std::string& error) {
        // Reset for each attempt and set only when the context or its version fails, so a missing
        // display is not taken for a missing OpenGL.
        glMissing = false;
        if (SDL_InitSubSystem(kSubsystems) != 0) {
            error = std::string("SDL video: ") + SDL_GetError();
            return false;
        }
        sdlStarted = true;
        // Attributes must be set before SDL_CreateWindow, since the window's pixel format is
        // chosen from them. The reset drops values left by earlier code in the process.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

        Uint32 flags = SDL_WINDOW_OPENGL;
        if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
        if (config.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
        if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        flags |= config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
        window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                                  config.height, flags);
        if (!window) {
            // The message is copied before shutdown(), whose own SDL calls could replace it.
            // shutdown() also undoes the init, so a retry can pick another video driver.
            error = std::string("SDL window: ") + SDL_GetError();
            shutdown();
            return false;
        }
        context = SDL_GL_CreateContext(window);
        if (!context) {
            error = std::string("OpenGL 3.3 core context: ") + SDL_GetError();
            glMissing = true;
            shutdown();
            return false;
        }
        SDL_GL_MakeCurrent(window, context);
        // epoxy_gl_version() needs a current context and returns ten times the major version plus
        // the minor: a driver at 2.1 gives 21, fails the test and is reported as "2.1".
        if (epoxy_gl_version() < 33) {
            error = "OpenGL 3.3 is not available (the driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10) + ")";
            glMissing = true;
            shutdown();
            return false;
        }
        return true;
    }

    // Releases in reverse order of creation: controllers, context, window, then the subsystems
    // they depend on. Handles are nulled and the flag cleared, so it may run after a half-finished
    // tryOpen() and again from close() without releasing anything twice.
    void shutdown() {
        for (auto& [id, controller] : controllers) SDL_GameControllerClose(controller);
        controllers.clear();
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        context = nullptr;
        window = nullptr;
        if (sdlStarted) SDL_QuitSubSystem(kSubsystems);
        sdlStarted = false;
        // The last one out lets SDL release what it holds for the whole process (its D-Bus link).
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
};

Window::Window() : m_impl(std::make_unique<Impl>()) {}

// Impl has no destructor of its own, so the SDL handles are released here, before m_impl goes.
Window::~Window() { close(); }

// Any open window is closed first, so calling this again reopens with the new config. An earlier
// error and quit request are cleared as well.
bool Window::open(const WindowConfig& config) {
    close();
    m_error.clear();
    m_quitRequested = false;
    std::string error;
    bool ok = m_impl->tryOpen(config, error);
    // Taken from the first attempt, because the offscreen retry resets glMissing.
    m_openGlMissing = !ok && m_impl->glMissing;
    // A driver named in the SDL_VIDEODRIVER environment variable is an explicit choice, so it is
    // not replaced by the offscreen one.
    if (!ok && config.allowOffscreenFallback && !SDL_getenv("SDL_VIDEODRIVER")) {
        logging::info(fmt::format("window: {}; trying the offscreen video driver", error));
        // The hint is read when the video subsystem starts, so it has to be set before tryOpen()
        // runs the init again.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        std::string offscreenError;
        ok = m_impl->tryOpen(config, offscreenError);
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "");
        // The first failure stays in front, as it tells why the normal driver did not open.
        if (!ok) error += "; offscreen: " + offscreenError;
    }
    // SDL falls back to its offscreen driver by itself when no display answers: a window nobody
    // sees is only wanted when asked for.
    if (ok && !config.allowOffscreenFallback && !SDL_getenv("SDL_VIDEODRIVER") &&
        (videoDriver() == "offscreen" || videoDriver() == "dummy")) {
        // The message is built before close(), since videoDriver() returns an empty string once
        // the window is gone.
        error = "no display answered (only the " + videoDriver() + " driver opened)";
        close();
        ok = false;
    }
    if (!ok) {
        m_error = error;
        return false;
    }
    // Needs the context that tryOpen() made current. A refusal is ignored here: the window is
    // still usable without vsync.
    setVsync(config.vsync);
    logging::info(fmt::format("window: {}x{} on {}, {}", width(), height(), videoDriver(), glRenderer()));
    return true;
}

void Window::close() {
    if (m_impl) m_impl->shutdown();
    m_queue.clear();
}

bool Window::isOpen() const { return m_impl->window != nullptr; }

std::string Window::videoDriver() const {
    const char* name = isOpen() ? SDL_GetCurrentVideoDriver() : nullptr;
    return name ? name : "";
}

// Looks for known software renderer names anywhere in GL_RENDERER, so "llvmpipe (LLVM ...)"
// matches. A closed window has an empty name and gives false.
bool Window::softwareRenderer() const {
    const std::string r = glRenderer();
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software"})
        if (r.find(soft) != std::string::npos) return true;
    return false;
}

std::string Window::glRenderer() const {
    if (!isOpen()) return "";
    // Null when no context is current on the calling thread, hence the test before it becomes a
    // string.
    const GLubyte* s = glGetString(GL_RENDERER);
    return s ? reinterpret_cast<const char*>(s) : "";
}

// Each SDL event fills a fresh WindowEvent, so fields that its type does not use keep their
// defaults. Cases clear emit to drop an event. Must run on the thread that opened the window, as
// SDL requires for its event pump.
void Window::pollEvents() {
    if (!isOpen()) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        WindowEvent out;
        bool emit = true;
        switch (e.type) {
            case SDL_QUIT:
                out.type = WindowEventType::Quit;
                m_quitRequested = true;
                break;
            case SDL_WINDOWEVENT:
                // SDL sends SIZE_CHANGED for the user's resizes and for those made by code, while
                // RESIZED covers only the former. Handling both would report one change twice.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    out.type = WindowEventType::Resized;
                    out.width = e.window.data1;
                    out.height = e.window.data2;
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    out.type = WindowEventType::FocusGained;
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    out.type = WindowEventType::FocusLost;
                } else {
                    emit = false;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                out.type = e.type == SDL_KEYDOWN ? WindowEventType::KeyDown : WindowEventType::KeyUp;
                out.key = e.key.keysym.sym;
                // The name follows the key code, and so the keyboard layout, not the key's
                // physical place.
                out.keyName = lowerCase(SDL_GetKeyName(e.key.keysym.sym));
                out.repeat = e.key.repeat != 0;
                break;
            case SDL_TEXTINPUT:
                out.type = WindowEventType::TextInput;
                out.text = e.text.text;
                break;
            // Touch arrives as touch events only: SDL's mouse copies of them are dropped.
            case SDL_MOUSEMOTION:
                emit = e.motion.which != SDL_TOUCH_MOUSEID;
                out.type = WindowEventType::MouseMove;
                out.x = float(e.motion.x);
                out.y = float(e.motion.y);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                emit = e.button.which != SDL_TOUCH_MOUSEID;
                out.type = e.type == SDL_MOUSEBUTTONDOWN ? WindowEventType::MouseDown : WindowEventType::MouseUp;
                out.x = float(e.button.x);
                out.y = float(e.button.y);
                out.button = e.button.button;
                break;
            case SDL_MOUSEWHEEL:
                emit = e.wheel.which != SDL_TOUCH_MOUSEID;
                out.type = WindowEventType::MouseWheel;
                out.wheelX = e.wheel.preciseX;
                out.wheelY = e.wheel.preciseY;
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION:
                out.type = e.type == SDL_FINGERDOWN ? WindowEventType::TouchDown
                    : e.type == SDL_FINGERUP        ? WindowEventType::TouchUp
                                                    : WindowEventType::TouchMove;
                out.fingerId = e.tfinger.fingerId;
                out.x = e.tfinger.x;
                out.y = e.tfinger.y;
                break;
            case SDL_CONTROLLERDEVICEADDED: {
                // For an added device, which is a device index; later events carry the instance id
                // instead, so the id is looked up from the opened handle. SDL sends button and
                // axis events only for opened controllers.
                SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
                emit = c != nullptr;
                if (c) {
                    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
                    // SDL may announce a controller that is already open. Opening it again only
                    // adds a reference, so closing drops that one and leaves the stored handle
                    // valid; no second event goes out.
                    emit = !m_impl->controllers.count(id);
                    if (emit)
                        m_impl->controllers[id] = c;
                    else
                        SDL_GameControllerClose(c);
                    out.controllerId = id;
                }
                out.type = WindowEventType::ControllerAdded;
                break;
            }
            // Here which is the instance id, the key of the map. The event goes out even when the
            // id was not in the map.
            case SDL_CONTROLLERDEVICEREMOVED: {
                auto it = m_impl->controllers.find(e.cdevice.which);
                if (it != m_impl->controllers.end()) {
                    SDL_GameControllerClose(it->second);
                    m_impl->controllers.erase(it);
                }
                out.type = WindowEventType::ControllerRemoved;
                out.controllerId = e.cdevice.which;
                break;
            }
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                out.type = e.type == SDL_CONTROLLERBUTTONDOWN ? WindowEventType::ControllerButtonDown
                                                              : WindowEventType::ControllerButtonUp;
                out.controllerId = e.cbutton.which;
                out.controllerButton = toButton(e.cbutton.button);
                break;
            case SDL_CONTROLLERAXISMOTION:
                out.type = WindowEventType::ControllerAxis;
                out.controllerId = e.caxis.which;
                out.axis = toAxis(e.caxis.axis);
                // The raw range is -32768 to 32767. Dividing by 32767 makes the top exactly 1, but
                // the bottom about -1.00003, which the clamp brings back to -1.
                out.value = std::max(-1.0f, float(e.caxis.value) / 32767.0f);
                break;
            default: emit = false;
        }
        if (!emit) continue;
        // The handler runs first because the push moves the event away.
        if (m_handler) m_handler(out);
        m_queue.push_back(std::move(out));
    }
}

// Swapping with an empty vector hands over the events in arrival order without copying and leaves
// m_queue ready for the next poll.
std::vector<WindowEvent> Window::takeEvents() {
    std::vector<WindowEvent> out;
    out.swap(m_queue);
    return out;
}

void Window::makeCurrent() {
    if (isOpen()) SDL_GL_MakeCurrent(m_impl->window, m_impl->context);
}

void Window::swapBuffers() {
    if (isOpen()) SDL_GL_SwapWindow(m_impl->window);
}

bool Window::setVsync(bool on) {
    if (!isOpen()) return false;
    // Adaptive sync first when asked for vsync; plain vsync when the driver has no adaptive mode.
    if (on) return SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    return SDL_GL_SetSwapInterval(0) == 0;
}

void Window::setFullscreen(bool on) {
    if (isOpen()) SDL_SetWindowFullscreen(m_impl->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool Window::isFullscreen() const {
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so this test is true
    // for both kinds of fullscreen.
    return isOpen() && (SDL_GetWindowFlags(m_impl->window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Window::setTitle(const std::string& title) {
    if (isOpen()) SDL_SetWindowTitle(m_impl->window, title.c_str());
}

int Window::width() const {
    int w = 0;
    if (isOpen()) SDL_GetWindowSize(m_impl->window, &w, nullptr);
    return w;
}

int Window::height() const {
    int h = 0;
    if (isOpen()) SDL_GetWindowSize(m_impl->window, nullptr, &h);
    return h;
}

int Window::drawableWidth() const {
    int w = 0;
    if (isOpen()) SDL_GL_GetDrawableSize(m_impl->window, &w, nullptr);
    return w;
}

int Window::drawableHeight() const {
    int h = 0;
    if (isOpen()) SDL_GL_GetDrawableSize(m_impl->window, nullptr, &h);
    return h;
}

void Window::resize(int width, int height) {
    if (isOpen()) SDL_SetWindowSize(m_impl->window, width, height);
}

}  // namespace miasto
