/*
 * Checks and normalises the key and controller button names that arrive as text. A key name is
 * accepted either as a single printable character, whatever it is, or as an entry of the fixed
 * table, and comes back in lower case. Controller names convert both ways through one array whose
 * index is the enum value, so its order must follow ControllerButton; the static_assert checks the
 * count, not the order.
 */
#include "platform/input/KeyNames.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace miasto {

namespace {

// The keys the window reports by a name longer than one character, as it spells them (lower case).
// clang-format off
constexpr std::string_view kNamedKeys[] = {
    // Function keys.
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12", "f13", "f14", "f15", "f16",
    "f17", "f18", "f19", "f20", "f21", "f22", "f23", "f24",
    // The number pad.
    "keypad !", "keypad #", "keypad %", "keypad &", "keypad &&", "keypad (", "keypad )", "keypad *",
    "keypad +", "keypad +/-", "keypad ,", "keypad -", "keypad .", "keypad /", "keypad 0", "keypad 00",
    "keypad 000", "keypad 1", "keypad 2", "keypad 3", "keypad 4", "keypad 5", "keypad 6", "keypad 7",
    "keypad 8", "keypad 9", "keypad :", "keypad <", "keypad =", "keypad = (as400)", "keypad >", "keypad @",
    "keypad ^", "keypad a", "keypad b", "keypad backspace", "keypad binary", "keypad c", "keypad clear",
    "keypad clearentry", "keypad d", "keypad decimal", "keypad e", "keypad enter", "keypad f",
    "keypad hexadecimal", "keypad memadd", "keypad memclear", "keypad memdivide", "keypad memmultiply",
    "keypad memrecall", "keypad memstore", "keypad memsubtract", "keypad octal", "keypad space",
    "keypad tab", "keypad xor", "keypad {", "keypad |", "keypad ||", "keypad }",
    // Everything else, by name.
    "ac back", "ac bookmarks", "ac forward", "ac home", "ac refresh", "ac search", "ac stop", "again",
    "alterase", "app1", "app2", "application", "audiofastforward", "audiomute", "audionext", "audioplay",
    "audioprev", "audiorewind", "audiostop", "backspace", "brightnessdown", "brightnessup", "calculator",
    "call", "cancel", "capslock", "clear", "clear / again", "computer", "copy", "crsel", "currencysubunit",
    "currencyunit", "cut", "decimalseparator", "delete", "displayswitch", "down", "eject", "end", "endcall",
    "escape", "execute", "exsel", "find", "help", "home", "insert", "kbdillumdown", "kbdillumtoggle",
    "kbdillumup", "left", "left alt", "left ctrl", "left gui", "left shift", "mail", "mediaselect", "menu",
    "modeswitch", "mute", "numlock", "oper", "out", "pagedown", "pageup", "paste", "pause", "power",
    "printscreen", "prior", "return", "right", "right alt", "right ctrl", "right gui", "right shift",
    "scrolllock", "select", "separator", "sleep", "softleft", "softright", "space", "stop", "sysreq", "tab",
    "thousandsseparator", "undo", "up", "volumedown", "volumeup", "www",
};

// In the order of ControllerButton.
constexpr std::array<std::string_view, 15> kButtonNames = {
    "a", "b", "x", "y", "back", "guide", "start", "leftstick", "rightstick", "leftshoulder", "rightshoulder",
    "dpup", "dpdown", "dpleft", "dpright"};
// clang-format on
static_assert(kButtonNames.size() == size_t(ControllerButton::Other));

std::string lowerAscii(std::string_view in) {
    std::string s(in);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // the bytes of non-ASCII characters can be where char is signed.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// One UTF-8 code point, as a printable key's name is.
bool oneCharacter(const std::string& s) {
    if (s.empty()) return false;
    const auto lead = static_cast<unsigned char>(s[0]);
    // The lead byte's high bits give the sequence length, and 0 marks a byte that cannot start
    // one. For "é", bytes C3 A9, C3 >> 5 is 6, so the length is 2, and A9 >> 6 is 2, a valid
    // continuation byte.
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length != s.size()) return false;
    for (size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(s[i]) >> 6) != 0x2) return false;
    // Rejects control characters, the space and DEL. The space bar is therefore known only by its
    // table name "space".
    return lead > 0x20 && lead != 0x7F;
}

}  // namespace

// "W" gives "w" without a table lookup, "Left Shift" gives "left shift", and "ab" gives "". Table
// entries must be lower case, because the name is lowered before it is compared.
std::string canonicalKeyName(const std::string& name) {
    if (oneCharacter(name)) return lowerAscii(name);
    const std::string lower = lowerAscii(name);
    const auto* found = std::find(std::begin(kNamedKeys), std::end(kNamedKeys), lower);
    return found == std::end(kNamedKeys) ? std::string() : lower;
}

// The span views a constant array that lasts as long as the program, so callers may keep it.
std::span<const std::string_view> namedKeys() { return kNamedKeys; }

std::string_view controllerButtonName(ControllerButton b) {
    const auto i = static_cast<size_t>(b);
    // Other equals the array's size, so it falls outside and gives an empty view, as would any
    // value beyond it.
    return i < kButtonNames.size() ? kButtonNames[i] : std::string_view();
}

// The inverse of controllerButtonName(): "DPUp" is lowered to "dpup", found at index 11 and
// returned as DPadUp. Other has no entry, so it is never returned; an unknown name gives nullopt.
std::optional<ControllerButton> controllerButtonFromName(std::string_view name) {
    const std::string lower = lowerAscii(name);
    for (size_t i = 0; i < kButtonNames.size(); ++i)
        if (kButtonNames[i] == lower) return static_cast<ControllerButton>(i);
    return std::nullopt;
}

}  // namespace miasto
