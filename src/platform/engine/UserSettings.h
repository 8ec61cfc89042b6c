// The player's own settings for this machine (volumes, window, interface size, quality, the map),
// kept as JSON beside the key bindings: $XDG_CONFIG_HOME/miasto/settings.json (else
// ~/.config/miasto/). Values out of range are clamped and unknown names fall back to the default,
// each with a warning; a file that is no JSON object is reported, the defaults are used and the
// file is left as it is until the player saves. Saving writes a temporary file and renames it, so
// a crash mid-write never leaves half a file.
#pragma once

#include <cstdint>
#include <string>

namespace miasto {

enum class WindowMode { Windowed, Fullscreen };  // fullscreen on the desktop's own mode
enum class QualityPreset { Low, Medium, High, Automatic };

struct UserSettings {
    float masterVolume = 1.0f;   // 0 .. 1, over everything
    float musicVolume = 0.7f;    // 0 .. 1
    float effectsVolume = 1.0f;  // 0 .. 1, every sound that is not music (the engine too)
    WindowMode windowMode = WindowMode::Fullscreen;
    float uiScale = 1.0f;                              // 0.75 .. 1.5, the interface's size
    QualityPreset quality = QualityPreset::Automatic;  // automatic steps down on a slow machine
    float renderScale = 1.0f;                          // 0.5 .. 1, the 3D view's resolution (fixed presets)
    bool vsync = true;
    bool minimap = true;

    bool operator==(const UserSettings&) const = default;
};

// Where the settings live: the file named, and whether it may be written.
class SettingsFile {
public:
    static std::string defaultPath();

    // Loads path; a missing file gives the defaults (and is written at the first save). Returns
    // false, with error(), when the file exists but is broken: the defaults are then in use.
    bool load(const std::string& path);
    // Writes the current settings; false (and error()) when the folder or file cannot be written.
    bool save();

    UserSettings& values() { return m_values; }
    const UserSettings& values() const { return m_values; }
    const std::string& path() const { return m_path; }
    const std::string& error() const { return m_error; }
    // Counts every change through changed(), so the windowed front end applies each once.
    uint64_t revision() const { return m_revision; }
    void changed() { ++m_revision; }

    static std::string toJson(const UserSettings& s);
    // Reads a document into settings; warnings name each field put right.
    static UserSettings fromJson(const std::string& text, std::string& warnings);

    static const char* name(WindowMode m);
    static const char* name(QualityPreset q);

private:
    UserSettings m_values;
    std::string m_path;
    std::string m_error;
    uint64_t m_revision = 1;
};

}  // namespace miasto
