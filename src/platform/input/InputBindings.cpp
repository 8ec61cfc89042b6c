/*
 * Holds the default bindings and edits them on the player's behalf. An action's keys live in one
 * of three places: the sides of the axis pairs for movement, a single string for fullscreen, and
 * the key map for named buttons. direction() and kFullscreen decide which place applies, and
 * keysOf(), keyUser() and replaceKey() each handle all three. bindKey() and bindPad() look up the
 * present user of a key or button first, so they can hand it the one being given up.
 */
#include "platform/input/InputBindings.h"

#include <algorithm>

#include "platform/input/Input.h"

namespace miasto {

// Several pairs may serve one axis, so any of them can answer: by default "w" and "up" both hold
// the positive side of "Vertical". Free sides are skipped before the input is asked.
bool boundKeyHeld(const Input& in, const InputBindings& b, const std::string& axis, bool positive) {
    for (const KeyAxis& a : b.keyAxes) {
        const std::string& key = positive ? a.positiveKey : a.negativeKey;
        if (a.axis == axis && !key.empty() && in.getKey(key)) return true;
    }
    return false;
}

InputBindings InputBindings::defaults() {
    InputBindings b;
    // The map runs from key to button, so a key has one action while an action may have several
    // keys, as "Drift" has both shifts.
    b.keyButtons = {{"e", "Auto"},          {"space", "Jump"},       {"left shift", "Drift"}, {"right shift", "Drift"},
                    {"left ctrl", "Boost"}, {"right ctrl", "Boost"}, {"c", "Crouch"},         {"q", "Drone"},
                    {"f", "Shield"},        {"i", "Inventory"},      {"tab", "Inventory"},    {"r", "Radio"},
                    {"j", "Shoot"}};
    b.controllerButtons = {{ControllerButton::A, "Jump"},         {ControllerButton::B, "Auto"},
                           {ControllerButton::X, "Boost"},        {ControllerButton::RightShoulder, "Drift"},
                           {ControllerButton::Y, "Drone"},        {ControllerButton::LeftShoulder, "Shield"},
                           {ControllerButton::Back, "Inventory"}, {ControllerButton::DPadUp, "Radio"},
                           {ControllerButton::DPadDown, "Shoot"}, {ControllerButton::LeftStick, "Crouch"},
                           {ControllerButton::Start, "Pause"}};
    // Each entry is axis, negative key, positive key. Pair order matters: keysOf() lists movement
    // keys in it, so "w" comes before "up".
    b.keyAxes = {
        {"Horizontal", "a", "d"}, {"Horizontal", "left", "right"}, {"Vertical", "s", "w"}, {"Vertical", "down", "up"}};
    b.stickAxes = {{ControllerAxis::LeftX, "Horizontal", false},
                   {ControllerAxis::LeftY, "Vertical", true},
                   {ControllerAxis::RightX, "SecondaryHorizontal", false},
                   {ControllerAxis::RightY, "SecondaryVertical", true}};
    // The dead zone and fullscreen key keep the values set by their member initialisers.
    return b;
}

namespace rebind {

namespace {

// A direction of movement: the axis and the side of its key pair.
struct Direction {
    const char* action;
    const char* axis;
    bool positive;
};
constexpr Direction kDirections[] = {{"MoveForward", "Vertical", true},
                                     {"MoveBack", "Vertical", false},
                                     {"MoveLeft", "Horizontal", false},
                                     {"MoveRight", "Horizontal", true}};
constexpr const char* kFullscreen = "Fullscreen";

// Null means the action is no movement direction; callers use that to choose between the axis
// pairs and the other tables.
const Direction* direction(const std::string& action) {
    for (const Direction& d : kDirections)
        if (action == d.action) return &d;
    return nullptr;
}

// Returns a reference into the pair, so assigning to the result rebinds that side and leaves the
// opposite direction alone.
std::string& side(KeyAxis& a, const Direction& d) { return d.positive ? a.positiveKey : a.negativeKey; }
const std::string& side(const KeyAxis& a, const Direction& d) { return d.positive ? a.positiveKey : a.negativeKey; }

// Puts `to` in place of `from` among the action's keys: `from` "" adds `to`, `to` "" removes `from`.
void replaceKey(InputBindings& b, const std::string& action, const std::string& from, const std::string& to) {
    if (const Direction* d = direction(action)) {
        if (!from.empty()) {
            for (KeyAxis& a : b.keyAxes)
                if (a.axis == d->axis && side(a, *d) == from) {
                    // Writing in place keeps the pair's position. With `to` empty only this side
                    // is freed, since the other may still hold the opposite direction's key.
                    side(a, *d) = to;
                    return;
                }
        }
        // Reached when `from` is empty or was not found; with no new key either, there is nothing
        // to add.
        if (to.empty()) return;
        // A pair with this side free takes it; else a new pair with the other side free.
        for (KeyAxis& a : b.keyAxes)
            if (a.axis == d->axis && side(a, *d).empty()) {
                side(a, *d) = to;
                return;
            }
        KeyAxis a{d->axis, "", ""};
        side(a, *d) = to;
        b.keyAxes.push_back(a);
        return;
    }
    if (action == kFullscreen) {
        // Fullscreen has a single slot, so adding a key overwrites the one there. A `from` that is
        // not the current key changes nothing.
        if (from.empty() || b.fullscreenKey == from) b.fullscreenKey = to;
        return;
    }
    if (!from.empty()) {
        auto it = b.keyButtons.find(from);
        // The owner is checked so that a key which now belongs to another action is not erased.
        if (it != b.keyButtons.end() && it->second == action) b.keyButtons.erase(it);
    }
    if (!to.empty()) b.keyButtons[to] = action;
}

}  // namespace

const std::vector<BindAction>& actions() {
    // The ids must match the names in kDirections and the button names in the bindings, as those
    // are compared as text. "Pause" has a controller button but no key by default, so its key list
    // starts empty.
    static const std::vector<BindAction> list = {
        {"MoveForward", "Forward", false}, {"MoveBack", "Back", false},    {"MoveLeft", "Left", false},
        {"MoveRight", "Right", false},     {"Auto", "Get in / use", true}, {"Jump", "Jump", true},
        {"Drift", "Drift", true},          {"Boost", "Boost", true},       {"Crouch", "Crouch", true},
        {"Shoot", "Punch / shoot", true},  {"Drone", "Drone", true},       {"Shield", "Shield", true},
        {"Inventory", "Inventory", true},  {"Radio", "Radio", true},       {"Pause", "Pause", true},
        {kFullscreen, "Fullscreen", false}};
    return list;
}

std::string label(const std::string& action) {
    for (const BindAction& a : actions())
        if (action == a.id) return a.label;
    return action;
}

// Movement keys come in pair order and named buttons' keys in the map's sorted order: "Drift"
// gives "left shift", then "right shift".
std::vector<std::string> keysOf(const InputBindings& b, const std::string& action) {
    std::vector<std::string> out;
    if (const Direction* d = direction(action)) {
        for (const KeyAxis& a : b.keyAxes)
            if (a.axis == d->axis && !side(a, *d).empty()) out.push_back(side(a, *d));
    } else if (action == kFullscreen) {
        if (!b.fullscreenKey.empty()) out.push_back(b.fullscreenKey);
    } else {
        for (const auto& [key, button] : b.keyButtons)
            if (button == action) out.push_back(key);
    }
    return out;
}

std::vector<ControllerButton> padsOf(const InputBindings& b, const std::string& action) {
    std::vector<ControllerButton> out;
    for (const auto& [pad, button] : b.controllerButtons)
        if (button == action) out.push_back(pad);
    return out;
}

std::string keyUser(const InputBindings& b, const std::string& key) {
    // A free side and an unset fullscreen key are both stored as "", so an empty key would
    // otherwise match one of them and seem to be in use.
    if (key.empty()) return "";
    if (auto it = b.keyButtons.find(key); it != b.keyButtons.end()) return it->second;
    for (const Direction& d : kDirections)
        for (const KeyAxis& a : b.keyAxes)
            if (a.axis == d.axis && side(a, d) == key) return d.action;
    if (b.fullscreenKey == key) return kFullscreen;
    return "";
}

std::string padUser(const InputBindings& b, ControllerButton pad) {
    auto it = b.controllerButtons.find(pad);
    return it == b.controllerButtons.end() ? "" : it->second;
}

void bindKey(InputBindings& b, const std::string& action, const std::string& old, const std::string& key) {
    // An empty key is refused, so this call cannot be used to clear a binding.
    if (key.empty() || key == old) return;
    const std::string user = keyUser(b, key);
    if (user == action) {
        // Already this action's: the two slots trade places for movement, nothing changes else.
        if (const Direction* d = direction(action); d && !old.empty()) {
            KeyAxis *from = nullptr, *to = nullptr;
            for (KeyAxis& a : b.keyAxes) {
                if (a.axis != d->axis) continue;
                if (side(a, *d) == old) from = &a;
                if (side(a, *d) == key) to = &a;
            }
            if (from && to) std::swap(side(*from, *d), side(*to, *d));
        }
        return;
    }
    // The key leaves its user first, then the action takes it, then the user gets `old`. Giving
    // "w" to "Jump" in place of "space" frees the positive side of the s/w pair, and the last step
    // puts "space" into that free side, so "MoveForward" keeps a key.
    if (!user.empty()) replaceKey(b, user, key, "");
    replaceKey(b, action, old, key);
    if (!user.empty() && !old.empty()) replaceKey(b, user, "", old);
}

void bindPad(InputBindings& b, const std::string& action, std::optional<ControllerButton> old, ControllerButton pad) {
    if (old && *old == pad) return;
    const std::string user = padUser(b, pad);
    // Controller buttons are listed in enum order, so an action that already has this button has
    // no slots to swap.
    if (user == action) return;
    if (old) {
        auto it = b.controllerButtons.find(*old);
        if (it != b.controllerButtons.end() && it->second == action) b.controllerButtons.erase(it);
    }
    // Assigning overwrites the previous user, so no separate removal is needed. Moving "Jump" from
    // A to B by default erases A, sets B to "Jump" and then A to "Auto"; without `old` the
    // previous user just loses B.
    b.controllerButtons[pad] = action;
    if (!user.empty() && old) b.controllerButtons[*old] = user;
}

std::string keyGlyph(const std::string& keyName) {
    std::string out = keyName;
    bool start = true;
    for (char& c : out) {
        // Only the bytes a to z change, so other characters, multi-byte ones included, pass
        // through. "f11" becomes "F11".
        if (start && c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        start = c == ' ';
    }
    return out;
}

std::string padGlyph(ControllerButton b) {
    switch (b) {
        case ControllerButton::A: return "A";
        case ControllerButton::B: return "B";
        case ControllerButton::X: return "X";
        case ControllerButton::Y: return "Y";
        case ControllerButton::Back: return "Back";
        case ControllerButton::Guide: return "Guide";
        case ControllerButton::Start: return "Start";
        case ControllerButton::LeftStick: return "LS";
        case ControllerButton::RightStick: return "RS";
        case ControllerButton::LeftShoulder: return "LB";
        case ControllerButton::RightShoulder: return "RB";
        case ControllerButton::DPadUp: return "D-pad up";
        case ControllerButton::DPadDown: return "D-pad down";
        case ControllerButton::DPadLeft: return "D-pad left";
        case ControllerButton::DPadRight: return "D-pad right";
        // Other has no glyph of its own and lands here.
        default: return "?";
    }
}

}  // namespace rebind

}  // namespace miasto
