// Named axes and buttons, keyboard keys, pointer and touches. Devices (the window, a script) write
// the pending state at any time; beginFrame() samples it once, so presses and releases hold for the
// whole frame, physics steps included.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/Controller.h"

namespace miasto {

struct Touch {
    int id = 0;
    Vec2 position;
    bool began = false, ended = false;
};

// One change a device made, as a recorder of the player's session sees it.
struct InputChange {
    enum class Kind {
        Button,
        TapButton,
        Key,
        TapKey,
        Axis,
        Pointer,
        Touches,
        ReleaseAll,
        Glyph,
        UsingController,
        CaptureKey,
        CapturePad,
        CancelCapture,  // a rebinding's press; value: the controller button
        ScreenSize      // position: the window's size in points
    };
    Kind kind = Kind::Button;
    std::string name;  // the button, key, axis or glyph's button
    std::string text;  // the glyph
    bool held = false;
    float value = 0;
    Vec2 position;
    std::vector<Touch> touches;
};

class Input {
public:
    // Device side.
    void setButton(const std::string& name, bool held);
    void tapButton(const std::string& name);  // down for exactly one frame
    void setKey(const std::string& key, bool held);
    void tapKey(const std::string& key);
    void setAxis(const std::string& name, float value);
    void setPointer(Vec2 position, bool pressed);
    void setTouches(std::vector<Touch> touches);
    void releaseAll();
    // The size of the window the pointer and touches are in (points); 1280 x 720 without one.
    void setScreenSize(Vec2 size);
    Vec2 screenSize() const { return m_screenSize; }

    // Frame side.
    void beginFrame();
    // A press sampled in a frame that ran no physics step stays "down" for the next step, so
    // handlers that run in physics steps never miss it.
    void setInFixedStep(bool inStep) { m_inFixedStep = inStep; }
    void endFixedStep() { m_carried.clear(); }

    bool getButton(const std::string& name) const;
    bool getButtonDown(const std::string& name) const;
    bool getButtonUp(const std::string& name) const;
    bool getKey(const std::string& key) const { return state(m_keys, key).held; }
    bool getKeyDown(const std::string& key) const { return state(m_keys, key).down; }
    bool getKeyUp(const std::string& key) const { return state(m_keys, key).up; }
    float getAxis(const std::string& name) const;
    Vec2 pointerPosition() const { return m_pointer; }
    bool pointerHeld() const { return m_pointerHeld; }
    bool pointerDown() const { return m_pointerHeld && !m_pointerWasHeld; }
    bool pointerUp() const { return !m_pointerHeld && m_pointerWasHeld; }
    const std::vector<Touch>& touches() const { return m_touches; }

    // What the player presses for a named button on the device in use ("E", "B"); the device
    // side names them. A button nobody named reads as its own name.
    void setGlyph(const std::string& button, const std::string& glyph);
    std::string glyph(const std::string& button) const;
    // The device the player touched last: keyboard and mouse, or a game controller.
    bool usingController() const { return m_usingController; }
    void setUsingController(bool pad);

    // Rebinding: while a capture is asked for, the device hands the next key (or controller
    // button) pressed to it instead of to the game; Escape or a mouse press cancels it.
    enum class Capture { None, Key, Pad };
    struct Captured {
        bool cancelled = false;
        std::string key;                                 // a key's name, for a key capture
        ControllerButton pad = ControllerButton::Other;  // for a controller button capture
    };
    void startCapture(Capture what) {
        m_capture = what;
        m_captured.reset();
    }
    void stopCapture() { m_capture = Capture::None; }
    Capture capturing() const { return m_capture; }
    // Device side: the press that ends the capture.
    void captureKey(const std::string& key);
    void capturePad(ControllerButton button);
    void cancelCapture();
    // Frame side: what the capture got, once.
    std::optional<Captured> takeCaptured();

    bool mobile() const { return m_mobile; }
    void setMobile(bool m) { m_mobile = m; }

    // Told of every device-side change as it is made (none: nothing is told).
    void setObserver(std::function<void(const InputChange&)> observer) { m_observer = std::move(observer); }

    // Every button and key currently held, for the dump.
    std::vector<std::string> heldNames() const;

private:
    struct Pending {
        bool held = false;
        bool pressedSinceSample = false;
    };
    struct State {
        bool held = false, down = false, up = false;
    };
    static const State& state(const std::unordered_map<std::string, State>& m, const std::string& k);
    static void sample(std::unordered_map<std::string, Pending>& pending, std::unordered_map<std::string, State>& now,
                       std::unordered_set<std::string>* carried);

    std::unordered_map<std::string, Pending> m_pendingButtons, m_pendingKeys;
    std::unordered_map<std::string, State> m_buttons, m_keys;
    std::unordered_set<std::string> m_carried;
    std::unordered_map<std::string, float> m_axes;
    Vec2 m_pendingPointer, m_pointer;
    bool m_pendingPointerHeld = false, m_pointerPressedSinceSample = false;
    bool m_pointerHeld = false, m_pointerWasHeld = false;
    std::vector<Touch> m_pendingTouches, m_touches;
    std::unordered_map<std::string, std::string> m_glyphs;
    bool m_usingController = false;
    bool m_mobile = false;
    Vec2 m_screenSize{1280, 720};
    Capture m_capture = Capture::None;
    std::optional<Captured> m_captured;
    bool m_inFixedStep = false;
    std::function<void(const InputChange&)> m_observer;
    void tell(InputChange change) const {
        if (m_observer) m_observer(change);
    }
};

}  // namespace miasto
