/*
 * Holds the key and controller button names to those SDL uses, in both directions: what SDL
 * reports must be accepted, and what the key table lists must be known to SDL. Key names are
 * compared in lower case, the form canonicalKeyName returns for input in any case. A name that is
 * not known gives an empty string for keys and no value for buttons, with no trimming or repair of
 * near misses.
 */
#include "platform/input/KeyNames.h"

#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_keyboard.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

namespace miasto {
namespace {

std::string lower(const char* s) {
    std::string out(s);
    // The cast keeps bytes above 127, as in a UTF-8 "ö", from reaching tolower as negative values,
    // which is undefined behaviour.
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The window names a key by SDL's name for its key code; bindings files and scripts written
// against those names must all still read.
TEST(KeyNames, EveryKeyTheWindowReportsIsNamedTheSame) {
    int checked = 0;
    for (int i = 0; i < SDL_NUM_SCANCODES; ++i) {
        const auto code = static_cast<SDL_Scancode>(i);
        // A scancode's name belongs to the physical key and the key code's name to the current
        // layout, so the two can differ and both have to read.
        for (const char* sdlName : {SDL_GetScancodeName(code), SDL_GetKeyName(SDL_GetKeyFromScancode(code))}) {
            // SDL gives an empty name for codes it has no name for.
            if (!sdlName || !*sdlName) continue;
            const std::string name = lower(sdlName);
            EXPECT_EQ(canonicalKeyName(name), name) << "scancode " << i;
            EXPECT_EQ(canonicalKeyName(sdlName), name) << "scancode " << i;
            ++checked;
        }
    }
    // Keeps the test from passing on nothing, should SDL return empty names throughout.
    EXPECT_GT(checked, 200);
}

TEST(KeyNames, TheTableNamesOnlyKeysTheWindowKnows) {
    std::set<std::string_view> seen;
    for (std::string_view name : namedKeys()) {
        EXPECT_TRUE(seen.insert(name).second) << "twice: " << name;
        EXPECT_EQ(lower(std::string(name).c_str()), name);
        EXPECT_NE(SDL_GetScancodeFromName(std::string(name).c_str()), SDL_SCANCODE_UNKNOWN) << name;
    }
}

TEST(KeyNames, NamesReadInAnyCaseAndUnknownOnesAreNone) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"W", "w"},
        {"Left Shift", "left shift"},
        {"ESCAPE", "escape"},
        {"F11", "f11"},
        {"Keypad Enter", "keypad enter"},
        {"keypad ||", "keypad ||"},
        {"ö", "ö"},
        {"", ""},
        {"leftshift", ""},
        {"left  shift", ""},
        {" space", ""},
        {"f25", ""},
        {"\x7f", ""},
        {"ab", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(canonicalKeyName(c.in), c.out) << "'" << c.in << "'";
    // The explicit length of 7 keeps the zero byte and the "x" in the string. Code that stopped at
    // the zero would see "space" and accept it.
    EXPECT_EQ(canonicalKeyName(std::string("space\0x", 7)), "");
}

TEST(KeyNames, ControllerButtonsAreNamedAsTheControllerLibraryNamesThem) {
    for (int i = 0; i < int(ControllerButton::Other); ++i) {
        // The same number is cast to both enums, so ControllerButton must list its buttons in
        // SDL's order up to Other.
        const auto b = static_cast<ControllerButton>(i);
        const char* sdlName = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(i));
        ASSERT_NE(sdlName, nullptr);
        EXPECT_EQ(controllerButtonName(b), sdlName);
        EXPECT_EQ(controllerButtonFromName(sdlName), b);
        std::string upper(sdlName);
        for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(controllerButtonFromName(upper), b);
    }
    EXPECT_EQ(controllerButtonName(ControllerButton::Other), "");
    // The empty string must not lead back to Other, although Other's name is empty; the trailing
    // space in "dpup " is enough to make it unknown.
    for (const char* unknown : {"", "misc1", "touchpad", "dpup ", "left stick"})
        EXPECT_EQ(controllerButtonFromName(unknown), std::nullopt) << unknown;
}

}  // namespace
}  // namespace miasto
