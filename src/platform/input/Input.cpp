/*
 * Collects device changes and turns them into held, down and up states that stay fixed for a
 * frame. Button, key, pointer and touch changes wait in pending state until beginFrame() samples
 * them into the state the getters read. Axes, glyphs, the controller flag and captures skip that
 * step and take effect at once. Each device-side change is also passed to the observer through
 * tell().
 */
#include "platform/input/Input.h"

#include <algorithm>

namespace miasto {

void Input::setButton(const std::string& name, bool held) {
    tell({.kind = InputChange::Kind::Button, .name = name, .held = held});
    Pending& p = m_pendingButtons[name];
    // Only the change from up to down latches, so a device repeating held = true makes no new
    // press. A release leaves the latch set for the next sample.
    if (held && !p.held) p.pressedSinceSample = true;
    p.held = held;
}

void Input::tapButton(const std::string& name) {
    tell({.kind = InputChange::Kind::TapButton, .name = name});
    Pending& p = m_pendingButtons[name];
    p.pressedSinceSample = true;
    // With held already false, only the latch keeps the button down, so the next sample shows it
    // held and the one after shows it up. A tap also ends a hold in progress.
    p.held = false;
}

void Input::setKey(const std::string& key, bool held) {
    tell({.kind = InputChange::Kind::Key, .name = key, .held = held});
    Pending& p = m_pendingKeys[key];
    if (held && !p.held) p.pressedSinceSample = true;
    p.held = held;
}

void Input::tapKey(const std::string& key) {
    tell({.kind = InputChange::Kind::TapKey, .name = key});
    Pending& p = m_pendingKeys[key];
    p.pressedSinceSample = true;
    p.held = false;
}

std::string Input::glyph(const std::string& button) const {
    auto it = m_glyphs.find(button);
    return it == m_glyphs.end() || it->second.empty() ? button : it->second;
}

void Input::captureKey(const std::string& key) {
    // The observer is told even when no key capture is waiting and the call then changes nothing.
    tell({.kind = InputChange::Kind::CaptureKey, .name = key});
    if (m_capture != Capture::Key) return;
    m_captured = Captured{.cancelled = false, .key = key, .pad = ControllerButton::Other};
    m_capture = Capture::None;
}

void Input::capturePad(ControllerButton button) {
    tell({.kind = InputChange::Kind::CapturePad, .value = static_cast<float>(static_cast<int>(button))});
    if (m_capture != Capture::Pad) return;
    m_captured = Captured{.cancelled = false, .key = {}, .pad = button};
    m_capture = Capture::None;
}

void Input::cancelCapture() {
    tell({.kind = InputChange::Kind::CancelCapture});
    if (m_capture == Capture::None) return;
    m_captured = Captured{.cancelled = true, .key = {}, .pad = ControllerButton::Other};
    m_capture = Capture::None;
}

std::optional<Input::Captured> Input::takeCaptured() {
    std::optional<Captured> out = std::move(m_captured);
    // Moving from an optional leaves it engaged, so without the reset a second call would return a
    // result again.
    m_captured.reset();
    return out;
}

void Input::setAxis(const std::string& name, float value) {
    // The observer gets the value as the device sent it; the clamp applies only to the stored one.
    tell({.kind = InputChange::Kind::Axis, .name = name, .value = value});
    m_axes[name] = mathf::clamp(value, -1.0f, 1.0f);
}

void Input::setTouches(std::vector<Touch> touches) {
    // The check saves copying the vector when nobody listens. The copy must come before the move
    // below empties `touches`.
    if (m_observer) tell({.kind = InputChange::Kind::Touches, .touches = touches});
    m_pendingTouches = std::move(touches);
}

void Input::setGlyph(const std::string& button, const std::string& glyph) {
    tell({.kind = InputChange::Kind::Glyph, .name = button, .text = glyph});
    m_glyphs[button] = glyph;
}

void Input::setUsingController(bool pad) {
    tell({.kind = InputChange::Kind::UsingController, .held = pad});
    m_usingController = pad;
}

void Input::setPointer(Vec2 position, bool pressed) {
    tell({.kind = InputChange::Kind::Pointer, .held = pressed, .position = position});
    m_pendingPointer = position;
    if (pressed && !m_pendingPointerHeld) m_pointerPressedSinceSample = true;
    m_pendingPointerHeld = pressed;
}

void Input::setScreenSize(Vec2 size) {
    if (size.x == m_screenSize.x && size.y == m_screenSize.y) return;
    m_screenSize = size;
    tell({.kind = InputChange::Kind::ScreenSize, .position = size});
}

void Input::releaseAll() {
    tell({.kind = InputChange::Kind::ReleaseAll});
    // Entries are cleared, not erased: sample() walks the pending map, so an erased name would
    // keep its last held state and never report up.
    for (auto& [k, p] : m_pendingButtons) p.held = false;
    for (auto& [k, p] : m_pendingKeys) p.held = false;
    for (auto& [k, v] : m_axes) v = 0;
}

void Input::sample(std::unordered_map<std::string, Pending>& pending, std::unordered_map<std::string, State>& now,
                   std::unordered_set<std::string>* carried) {
    // Pressed and released between samples, a name gives held and down in this frame, then up in
    // the next. Names seen once stay in the map, which is how the later up is found.
    for (auto& [name, p] : pending) {
        State& s = now[name];
        bool was = s.held;
        // A press and release between two samples still shows as one frame held.
        s.held = p.held || p.pressedSinceSample;
        s.down = s.held && !was;
        s.up = !s.held && was;
        if (s.down && carried) carried->insert(name);
        p.pressedSinceSample = false;
    }
}

void Input::beginFrame() {
    // Only buttons are carried over to physics steps; keys pass no set, so getKeyDown() is true
    // for the sampled frame alone.
    sample(m_pendingButtons, m_buttons, &m_carried);
    sample(m_pendingKeys, m_keys, nullptr);
    m_pointerWasHeld = m_pointerHeld;
    m_pointerHeld = m_pendingPointerHeld || m_pointerPressedSinceSample;
    m_pointerPressedSinceSample = false;
    m_pointer = m_pendingPointer;
    m_touches = m_pendingTouches;
    // The frame's copy is already taken, so this prepares the next one: a touch shows `began` once
    // even if the device sends nothing new, and an ended touch is reported once and then dropped.
    for (Touch& t : m_pendingTouches) t.began = false;
    m_pendingTouches.erase(
        std::remove_if(m_pendingTouches.begin(), m_pendingTouches.end(), [](const Touch& t) { return t.ended; }),
        m_pendingTouches.end());
}

const Input::State& Input::state(const std::unordered_map<std::string, State>& m, const std::string& k) {
    // One shared all-false state answers for unknown names, so a lookup adds no entry and the
    // returned reference stays valid.
    static const State none;
    auto it = m.find(k);
    return it == m.end() ? none : it->second;
}

bool Input::getButton(const std::string& name) const { return state(m_buttons, name).held; }

bool Input::getButtonDown(const std::string& name) const {
    if (state(m_buttons, name).down) return true;
    // Inside a physics step a press from an earlier frame still counts, until endFixedStep()
    // empties the set.
    return m_inFixedStep && m_carried.count(name) > 0;
}

bool Input::getButtonUp(const std::string& name) const { return state(m_buttons, name).up; }

float Input::getAxis(const std::string& name) const {
    auto it = m_axes.find(name);
    return it == m_axes.end() ? 0.0f : it->second;
}

std::vector<std::string> Input::heldNames() const {
    std::vector<std::string> out;
    for (auto& [k, s] : m_buttons)
        if (s.held) out.push_back(k);
    for (auto& [k, s] : m_keys)
        if (s.held) out.push_back("key:" + k);
    // Unordered maps have no fixed order; sorting makes equal states give equal lists.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace miasto
