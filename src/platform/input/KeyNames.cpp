#include "platform/input/KeyNames.h"

#include <SDL2/SDL_keyboard.h>

#include <algorithm>
#include <cctype>

namespace miasto {

namespace {

std::string lowerAscii(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// One UTF-8 code point, as a printable key's name is.
bool oneCharacter(const std::string& s) {
    if (s.empty()) return false;
    const auto lead = static_cast<unsigned char>(s[0]);
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length != s.size()) return false;
    for (size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(s[i]) >> 6) != 0x2) return false;
    return lead > 0x20 && lead != 0x7F;
}

}  // namespace

std::string canonicalKeyName(const std::string& name) {
    if (oneCharacter(name)) return lowerAscii(name);
    if (name.find('\0') != std::string::npos) return "";
    // The scancode table names every other key the window can report and needs no video device.
    const SDL_Scancode code = SDL_GetScancodeFromName(name.c_str());
    if (code == SDL_SCANCODE_UNKNOWN) return "";
    return lowerAscii(SDL_GetScancodeName(code));
}

}  // namespace miasto
