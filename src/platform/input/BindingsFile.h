// The bindings the player can change, in the game or by hand: $XDG_CONFIG_HOME/miasto/bindings.json
// (else ~/.config/miasto/). Written with the defaults on the first windowed run:
//   {"keys": {"e": "Auto", "escape": "Pause", ...},        key name -> button
//    "buttons": {"a": "Jump", "start": "Pause", ...},      controller button -> button
//    "axes": [{"axis": "Vertical", "negative": "s", "positive": "w"}, ...],
//    "fullscreen": "f11"}
// Key and controller button names are matched without regard to case. A section of the wrong shape
// is reported and its defaults kept; an unknown key or controller button is reported once, naming
// it and the file, and left out. A file that is no JSON at all is reported, the defaults are used
// and the file is left as it is until the player saves. Saving writes a temporary file and renames
// it over the old one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/input/InputBindings.h"

namespace miasto {

class BindingsFile {
public:
    static std::string defaultPath();
    // The defaults as the file shows them: the pause key is a binding like any other.
    static InputBindings defaults();

    // Reads path; a missing file gives the defaults and is written with them at once. Returns
    // false, with error(), when the file exists but cannot be read as JSON.
    bool load(const std::string& path);
    // Writes the current bindings; false (and error()) when the folder or file cannot be written.
    bool save();

    InputBindings& values() { return m_values; }
    const InputBindings& values() const { return m_values; }
    const std::string& path() const { return m_path; }
    const std::string& error() const { return m_error; }
    // Counts every change through changed(), so the windowed front end applies each once.
    uint64_t revision() const { return m_revision; }
    void changed() { ++m_revision; }

    static std::string toJson(const InputBindings& b);
    // The file's reading from its text; `label` names the file in the warnings. Sets `broken`
    // when the text is no JSON at all.
    static InputBindings parse(const std::string& text, const std::string& label, bool* broken = nullptr);

    // The controller button's name in the file ("a", "dpup"), and back.
    static std::string padName(ControllerButton b);
    static std::optional<ControllerButton> padFromName(const std::string& name);

private:
    InputBindings m_values = defaults();
    std::string m_path;
    std::string m_error;
    uint64_t m_revision = 1;
};

// The same for the command line's tools and tests.
std::string bindingsPath();
InputBindings loadBindings(const std::string& path);
InputBindings parseBindings(const std::string& text, const std::string& label);

}  // namespace miasto
